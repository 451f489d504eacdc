// Runs a program and tells its peak resident memory alone: started from this
// small process, it inherits no large parent's pages, which a child forked
// straight from a test that holds a large message would count as its own.
// Prints "peak-resident-bytes N" as the last line of standard error and
// exits with the program's exit status.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 127;
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage
    {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return 127;
    std::fprintf(stderr, "peak-resident-bytes %lld\n",
                 static_cast<long long>(usage.ru_maxrss) * 1024);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
