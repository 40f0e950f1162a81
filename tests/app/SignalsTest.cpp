#include "app/Signals.hpp"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "TestSupport.hpp"

class SignalsTest : public TempDirTest {};

// A copy of the game busy loading (here: a loop that never returns to the
// frame loop) ends at SIGTERM or SIGINT with the usual status, as `timeout`
// and Ctrl+C expect; SDL alone turned both into a quit event nobody read.
TEST_F(SignalsTest, TerminationSignalsEndALongLoadAtOnce)
{
    for (int sent : {SIGTERM, SIGINT}) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(30); // a signal not honoured ends the child another way: the test fails
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (SDL_Init(SDL_INIT_VIDEO) < 0) _exit(2);
            restoreTerminationSignals();
            if (write(ready[1], "r", 1) != 1) _exit(3);
            for (volatile unsigned long spin = 0;; spin++) {
            }
        }
        char byte;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        kill(child, sent);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), sent);
        close(ready[0]);
        close(ready[1]);
    }
}
