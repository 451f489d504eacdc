#include "PrivateNetwork.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace tessary::test {
namespace {

constexpr const char *kMarker = "TESSARY_TEST_NETWORK";
constexpr const char *kInside = "private";

// Runs a shell command line; gives its exit status and what it printed.
int runShell(const std::string &command, std::string &output)
{
    output.clear();
    std::FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Probe
{
    bool ok = false;
    std::vector<std::string> unshareOptions;
    std::string failure; // unshare's own words when no namespace could be made
};

// As root a plain new namespace; as another user a user namespace in which
// that user is root, which may then make the network namespace.
Probe probeNamespace()
{
    Probe probe;
    const std::vector<std::vector<std::string>> attempts{{"--net"}, {"--map-root-user", "--net"}};
    for (const std::vector<std::string> &options : attempts) {
        std::string command = "unshare";
        for (const std::string &option : options)
            command += ' ' + option;
        std::string output;
        if (runShell(command + " true", output) == 0) {
            probe.ok = true;
            probe.unshareOptions = options;
            return probe;
        }
        if (probe.failure.empty()) {
            while (!output.empty() && output.back() == '\n')
                output.pop_back();
            probe.failure = "\"" + command + " true\" failed" +
                            (output.empty() ? std::string() : ": " + output);
        }
    }
    return probe;
}

std::string ownExecutable()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return {};
    path.resize(std::size_t(length));
    return path;
}

bool listingOnly(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return true;
    }
    return false;
}

} // namespace

void enterPrivateNetwork(int argc, char **argv)
{
    // Listing the test names needs no namespace.
    if (inPrivateNetwork() || listingOnly(argc, argv))
        return;
    const Probe probe = probeNamespace();
    const std::string self = ownExecutable();
    if (!probe.ok || self.empty())
        return;

    // unshare makes the namespace and runs the shell in it; the shell brings
    // up loopback and becomes this program again, with the same process id,
    // so whoever started the test still waits for the right process. A
    // failing ip command ends the run with its own message.
    std::vector<std::string> words{"unshare"};
    words.insert(words.end(), probe.unshareOptions.begin(), probe.unshareOptions.end());
    words.insert(words.end(), {"--", "/bin/sh", "-c",
                               "PATH=\"$PATH:/usr/sbin:/sbin\" ip link set lo up || exit 125\n" +
                                   std::string(kMarker) + "=" + kInside + " exec \"$0\" \"$@\"",
                               self});
    for (int i = 1; i < argc; ++i)
        words.emplace_back(argv[i]);
    std::vector<char *> arguments;
    for (std::string &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    std::fflush(nullptr);
    ::execvp("unshare", arguments.data());
    // Not reached unless unshare vanished since the probe; the tests then
    // say why they cannot run.
}

bool inPrivateNetwork()
{
    const char *value = std::getenv(kMarker);
    return value && std::strcmp(value, kInside) == 0;
}

QString privateNetworkUnavailableReason()
{
    if (inPrivateNetwork())
        return {};
    const Probe probe = probeNamespace();
    if (probe.ok)
        return {};
    return QStringLiteral("this machine cannot create a network namespace (%1)")
        .arg(QString::fromStdString(probe.failure));
}

} // namespace tessary::test
