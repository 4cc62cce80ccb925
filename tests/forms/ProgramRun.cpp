/*
 * Starts a built program as a child process with its three standard streams tied to files in a
 * TempFolder, waits for it to end and returns its exit status or signal with the text it wrote.
 * Files instead of pipes let the child write any amount while the parent only waits. The other
 * helpers prepare and inspect files for a test, matching file names, sections and keys without
 * regard to case.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace forms {

namespace {

constexpr unsigned WatchdogSeconds = 120;

// A file that cannot be opened reads as empty text here, while ReadBytes throws.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The casts matter: tolower is undefined for a negative char, which bytes above 0x7F can be.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Includes '\r' because the profile is read in binary mode, so CRLF lines keep it after getline.
std::string Trimmed(const std::string& s)
{
    size_t from = s.find_first_not_of(" \t\r");
    if (from == std::string::npos)
        return "";
    size_t to = s.find_last_not_of(" \t\r");
    return s.substr(from, to - from + 1);
}

}  // namespace

RunResult RunProgram(const fs::path& program, const std::vector<std::string>& args, const RunOptions& options)
{
    TempFolder streams;
    const fs::path in = streams / "stdin", out = streams / "stdout", err = streams / "stderr";
    {
        // The inner block closes the stream, which writes out its buffer before the child opens
        // the file.
        std::ofstream f(in, std::ios::binary);
        f << options.input;
    }
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), args.begin(), args.end());

    pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe work would be strictly right here; the test process has one thread.
        auto redirect = [](const fs::path& file, int flags, int target) {
            // Exit status 126 means the setup before execv failed, 127 that execv itself did.
            // _exit keeps the child from flushing stdio buffers copied from the parent.
            int fd = open(file.c_str(), flags, 0644);
            if (fd < 0 || dup2(fd, target) < 0)
                _exit(126);
            close(fd);
        };
        redirect(in, O_RDONLY, 0);
        redirect(out, O_WRONLY | O_CREAT | O_TRUNC, 1);
        redirect(err, O_WRONLY | O_CREAT | O_TRUNC, 2);
        if (!options.folder.empty() && chdir(options.folder.c_str()) != 0)
            _exit(126);
        // Removal comes first, so a name in both lists ends up set.
        for (const auto& name : options.unset) unsetenv(name.c_str());
        for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
        alarm(WatchdogSeconds);  // survives exec
        std::vector<char*> argv;
        for (auto& a : argvText) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // A wait interrupted by a signal is repeated.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("waitpid failed");
    RunResult result;
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    result.output = ReadText(out);
    result.errors = ReadText(err);
    return result;
}

Bytes ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Flushing here brings a failed write to light; the destructor would swallow it.
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::optional<std::string> ProfileValue(const fs::path& file, const std::string& section, const std::string& key)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty() && line.front() == '[') {
            size_t close = line.find(']');
            // A '[' line without ']' matches no section, so the keys below it are skipped until
            // the next good header.
            inSection = close != std::string::npos && SameText(Trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        size_t equals = line.find('=');
        // Splits at the first '=', so "Key = a=b" gives "a=b"; the first matching key wins.
        if (inSection && equals != std::string::npos && SameText(Trimmed(line.substr(0, equals)), key))
            return Trimmed(line.substr(equals + 1));
    }
    return std::nullopt;
}

fs::path FileInFolder(const fs::path& folder, const std::string& name)
{
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty iteration and the
    // fallback path below.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (SameText(entry.path().filename().string(), name))
            return entry.path();
    return folder / name;
}

}  // namespace forms
