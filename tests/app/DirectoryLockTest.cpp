#include "app/DataFiles.hpp"
#include "app/DirectoryLock.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestSupport.hpp"

class DirectoryLockTest : public TempDirTest {};

// A second copy waits for the first one's save: it takes the lock only after
// the first has finished writing (here, the file "done").
TEST_F(DirectoryLockTest, ASecondCopyWaitsUntilTheFirstLetsGo)
{
    EXPECT_TRUE(DirectoryLock::lockable("."));
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char go;
        if (read(ready[0], &go, 1) != 1) _exit(3);
        DirectoryLock lock(".");
        _exit(!lock.held() ? 2 : fileExist("done") ? 0 : 1);
    }
    {
        DirectoryLock lock(".");
        ASSERT_TRUE(lock.held());
        ASSERT_EQ(write(ready[1], "g", 1), 1);
        usleep(100 * 1000);
        writeFile("done", "");
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the lock was taken while the other copy held it";
    close(ready[0]);
    close(ready[1]);
}

TEST_F(DirectoryLockTest, AMissingDirectoryIsNotHeld)
{
    DirectoryLock lock("no-such-directory");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(DirectoryLock::lockable("no-such-directory"));
}
