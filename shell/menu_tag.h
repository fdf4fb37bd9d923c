#pragma once

// The dynamic property a menu sets on the widgets it builds to say what each one stands for (a section title
// of the side menu, an action of the user menu); the menus' event handling and the tests read it back.
inline constexpr char PropriedadeTag[] = "Tag";
