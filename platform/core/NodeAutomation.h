#pragma once
// Script lines about the scene's objects themselves (see ScriptRunner.h):
//   expect-position PATH x|y|z <|> VALUE   the node's world position along one axis
// PATH is a node path, or the whole name of a root node (template copies are named after
// their template, which may hold a '/': "Player/Knight").
namespace arena {

void RegisterNodeAutomation();

}  // namespace arena
