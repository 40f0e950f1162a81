#pragma once

// How a text sits in its box, and how a box's edge is drawn.
enum VerticalAlign { VA_TOP = 0, VA_CENTRE = 1, VA_BOTTOM = 2 };
enum HorizontalAlign { HA_LEFT = 0, HA_CENTRE = 1, HA_RIGHT = 3 };
enum BevelType { BEVEL_FLAT = 0, BEVEL_SUNKEN = 2, BEVEL_RAISED = 3 };
