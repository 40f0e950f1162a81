#pragma once

// Where a level stands: waiting for its first move, being played, or over.
enum LevelState { LEVEL_READY = 0, LEVEL_PLAYING = 1, LEVEL_LOST = 2, LEVEL_WON = 3 };
