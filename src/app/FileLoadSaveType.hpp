#pragma once

// Whether a file is chosen to be read or to be written.
enum FileLoadSaveType { FILE_LOAD = 0, FILE_SAVE = 1 };
