#pragma once

// A key press as the screens understand it. The window turns the keyboard's keys into these
// and hands them to the controller in front.
enum class UIKeyInput {
    Enter,  // Return or Enter: take the preferred action
    Escape, // cancel, close
    Back,   // Alt+Left: go back
    Left,   // the arrow keys, without modifiers
    Right,
};

// Escape and Alt+Left both leave a screen that can be left.
inline bool isGoBack(UIKeyInput key)
{
    return key == UIKeyInput::Escape || key == UIKeyInput::Back;
}
