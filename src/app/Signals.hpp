#pragma once

// SDL answers SIGINT and SIGTERM with a quit event, which only the frame loop
// reads: during a long load, or in a tool without a loop, the signals were
// ignored (a stuck load outlived `timeout` for minutes). Called after SDL or
// one of its subsystems starts, this gives both signals back their default
// action, so that they end the program at once with the usual status. Every
// save replaces its file atomically and the temporary files of a save cut
// off are removed at the next start, so nothing is lost by ending there.
void restoreTerminationSignals();
