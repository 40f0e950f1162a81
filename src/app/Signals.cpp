/*
 * Puts SIGTERM and SIGINT back to SIG_DFL, replacing any handler set before.
 */
#include "app/Signals.hpp"

#include <csignal>

void restoreTerminationSignals()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}
