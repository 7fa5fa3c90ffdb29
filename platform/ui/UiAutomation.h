#pragma once
// Automation lines that drive the interface through the same routing as a finger:
//   click PATH          press and release at the centre of the element (two frames)
//   press PATH          press at the centre and keep holding
//   release PATH        release a press made by `press PATH`
//   drag PATH DX DY     press at the centre, move by DX, DY interface units over a few
//                       frames, release
//   type PATH TEXT      focus the text field, type TEXT (the rest of the line), return
//   expect-text PATH TEXT  the text of the node's label (or its first label below, or of
//                       its text field) is exactly TEXT
// PATH names a node from the scene root ("MenuCanvas/Panel/Play"). A line fails, with a
// message naming the node, when the element is missing, hidden (naming the inactive
// node), not interactable, outside the window, or covered by another element (naming it).
namespace arena {

void RegisterUiAutomation();

}  // namespace arena
