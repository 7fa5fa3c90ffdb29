#pragma once
// The touch-control layout of a match, kept in "TouchLayout": the RUN and turn buttons
// (the default) or a thumb stick in their place (forward runs, sideways turns). The match
// reads it when it starts; a settings screen offers the choice with Get/Set.
namespace arena::TouchLayout {

enum class Layout { Buttons = 0, Stick = 1 };

Layout Get();  // any stored value other than 1 reads as Buttons
void Set(Layout layout);
const char* Name(Layout layout);  // "BUTTONS" or "STICK", for a settings label

}  // namespace arena::TouchLayout
