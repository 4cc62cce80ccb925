#include "Dialogue.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace quibfix {

Patcher::Patcher(std::FILE* in, std::FILE* out, const GameForms& f, PatcherFiles fs)
    : consoleIn(in), consoleOut(out), forms(f), files(std::move(fs))
{
}

Patcher::~Patcher()
{
    if (inFile != nullptr)
        std::fclose(inFile);
    if (outFile != nullptr)
        std::fclose(outFile);
}

namespace {

bool isWordBreak(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Skips blanks and line breaks; the first character of the word, or EOF.
int skipBreaks(std::FILE* in)
{
    int c;
    do c = std::fgetc(in);
    while (c != EOF && isWordBreak(c));
    return c;
}

void say(Patcher& p, const char* format, ...) __attribute__((format(printf, 2, 3)));

void say(Patcher& p, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(p.consoleOut, format, args);
    va_end(args);
}

bool answeredYes(Patcher& p)
{
    int c = readAnswer(p);
    return c == 'Y' || c == 'y';
}

void closeStream(std::FILE*& f)
{
    if (f != nullptr) {
        std::fclose(f);
        f = nullptr;
    }
}

bool readWholeStream(std::FILE* f, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (fseeko(f, 0, SEEK_SET) != 0)
        return false;
    unsigned char buffer[16384];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    return !std::ferror(f);
}

bool writeWholeFile(Patcher& p, const char* name, const std::vector<unsigned char>& bytes)
{
    std::FILE* f = p.files.open(name, "wb");
    if (f == nullptr)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// A read stream over bytes held in memory.
std::FILE* memoryStream(std::vector<unsigned char>& bytes)
{
    if (bytes.empty())
        return std::fopen("/dev/null", "rb");
    return fmemopen(bytes.data(), bytes.size(), "rb");
}

enum class Outcome { Success, Failure, FellBack };

// Removes a file this run made, when its name still designates it.
void removeMade(Patcher& p, const char* name)
{
    if (stillNames(name, p.made))
        p.files.remove(name);
}

// Writes the output file in place. A file that getOutFile made is written through the stream its
// creation opened, never opened again by name: something else may lie under the name by now. An
// existing file is opened by name; when it is the input file, the input is read whole before the
// output is emptied. Whatever an existing file held before is kept in memory and put back if the
// writing fails; a file that this run made is removed instead.
Outcome writeDirectly(Patcher& p, const PatchTemplate& target)
{
    const bool made = p.outFileCreated && p.outFile != nullptr;
    std::vector<unsigned char> old;
    bool haveOld = false;
    std::FILE* source = p.inFile;
    std::FILE* copy = nullptr;
    if (made) {
        if (!writeInPlace(p.outFile)) {
            say(p, "\nError writing to file %s! Program gives up!\n", p.outName);
            closeStream(p.outFile);
            removeMade(p, p.outName);
            return Outcome::Failure;
        }
    } else {
        closeStream(p.outFile);
        const bool sameAsInput = namesSameFile(p.inFile, p.outName);
        if (sameAsInput) {
            if (!readWholeStream(p.inFile, old)) {
                say(p, "\nError writing to file %s! Program gives up!\n", p.outName);
                return Outcome::Failure;
            }
            haveOld = true;
        } else if (!p.outFileCreated) {
            if (std::FILE* f = p.files.open(p.outName, "rb")) {
                haveOld = readWholeStream(f, old);
                std::fclose(f);
            }
        }
        if (sameAsInput) {
            copy = memoryStream(old);
            if (copy == nullptr) {
                say(p, "\nError writing to file %s! Program gives up!\n", p.outName);
                return Outcome::Failure;
            }
            source = copy;
        }
        p.outFile = p.files.open(p.outName, "wb");
        if (p.outFile == nullptr) {
            if (copy != nullptr)
                std::fclose(copy);
            say(p, "\nError writing to file %s! Program gives up!\n", p.outName);
            return Outcome::Failure;
        }
    }
    // A file this run created replaces nothing: it takes the input file's permissions.
    copyPermissions(p.outFile, p.outFileCreated ? nullptr : p.outName, p.inFile);
    say(p, "\nWriting to file %s...", p.outName);
    int written = writePatchedFile(source, p.outFile, target);
    // The file made is the output only while the name still designates it.
    const bool named = !made || stillNames(p.outName, p.made);
    int closed = std::fclose(p.outFile);
    p.outFile = nullptr;
    if (copy != nullptr)
        std::fclose(copy);
    if (written != 0 || closed != 0 || !named) {
        say(p, "\nError writing to file %s! Program gives up!\n", p.outName);
        if (p.outFileCreated)
            removeMade(p, p.outName);
        else if (haveOld)
            writeWholeFile(p, p.outName, old);
        return Outcome::Failure;
    }
    say(p, "success!\n");
    return Outcome::Success;
}

Outcome askDirectOverwrite(Patcher& p, const PatchTemplate& target)
{
    say(p, "Program must directly overwrite %s! Proceed (Y/N)? ", p.outName);
    if (!answeredYes(p))
        return Outcome::Failure;
    return writeDirectly(p, target);
}

// The old file is deleted only once the new one is complete and closed in the same folder.
Outcome replaceThroughTempFile(Patcher& p, const PatchTemplate& target)
{
    say(p, "\nCreating temporary file...");
    if (makeTempFile(p) != 0) {
        say(p, "\nError creating temporary file!\n");
        return askDirectOverwrite(p, target);
    }
    copyPermissions(p.outFile, p.outName, p.inFile);
    say(p, "success!\nNow writing to temporary file %s...", p.tempName);
    int written = writePatchedFile(p.inFile, p.outFile, target);
    // Written through the stream its creation opened; the name must still lead to that file.
    const bool named = stillNames(p.tempName, p.made);
    int closed = std::fclose(p.outFile);
    p.outFile = nullptr;
    if (written != 0 || closed != 0 || !named) {
        say(p, "\nError while writing to temporary file %s!\n", p.tempName);
        // An incomplete copy is of no use to anyone.
        removeMade(p, p.tempName);
        return askDirectOverwrite(p, target);
    }
    say(p, "success!\nNow deleting your old %s file...", p.outName);
    // The new file takes the old one's name as it stands on disk, whatever case it was typed in.
    const std::string finalName = p.files.resolve(p.outName);
    closeStream(p.inFile);
    bool moved = false;
    if (p.files.remove(p.outName) != 0) {
        say(p, "\nError! Cannot delete file!\n");
    } else {
        say(p, "success!\n");
        say(p, "And finally, renaming the new file %s to %s...", p.tempName, p.outName);
        // Only the file written takes the name, and the name must lead to it afterwards.
        if (!stillNames(p.tempName, p.made) || p.files.rename(p.tempName, finalName.c_str()) != 0 ||
            !stillNames(finalName.c_str(), p.made))
            say(p, "FAILED!\n");
        else
            moved = true;
    }
    if (!moved) {
        say(p,
            "\nAs a result, the new file has been written to %s instead of %s.\n"
            "Sorry for the inconvenience!\n",
            p.tempName, p.outName);
        return Outcome::FellBack;
    }
    say(p, "success!\n");
    return Outcome::Success;
}

}  // namespace

bool readName(Patcher& p, char* name)
{
    std::fflush(p.consoleOut);
    int c = skipBreaks(p.consoleIn);
    if (c == EOF)
        return false;
    int n = 0;
    while (c != EOF && !isWordBreak(c) && n < MaxNameLength) {
        name[n++] = char(c);
        c = std::fgetc(p.consoleIn);
    }
    if (c != EOF)
        std::ungetc(c, p.consoleIn);
    name[n] = '\0';
    return true;
}

int readAnswer(Patcher& p)
{
    std::fflush(p.consoleOut);
    return skipBreaks(p.consoleIn);
}

void addDefaultExtension(char* name)
{
    const char* part = std::strrchr(name, '\\');
    if (part == nullptr)
        part = std::strrchr(name, ':');
    part = part == nullptr ? name : part + 1;
    if (std::strchr(part, '.') == nullptr)
        std::strcat(name, ".exe");
}

int makeTempFile(Patcher& p)
{
    // The temporary file goes into the output file's folder, so that renaming it into place never
    // crosses file systems. "/" separates folders here as well as "\".
    const char* part = nullptr;
    for (const char* c = p.outName; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/')
            part = c + 1;
    if (part == nullptr) {
        part = std::strrchr(p.outName, ':');
        part = part == nullptr ? p.outName : part + 1;
    }
    const int folderLength = int(part - p.outName);

    if (p.nextTempNumber == 0) {
        p.nextTempNumber = int((p.files.processId() + 1) % 32768);
        if (p.nextTempNumber == 0)
            p.nextTempNumber = 1;
    }
    while (p.tempAttempts < MaxTempAttempts) {
        ++p.tempAttempts;
        int number = p.nextTempNumber;
        p.nextTempNumber = number == 32767 ? 1 : number + 1;
        std::snprintf(p.tempName, sizeof p.tempName, "%.*s%d", folderLength, p.outName, number);
        if (std::FILE* f = p.files.open(p.tempName, "rb")) {
            std::fclose(f);
            continue;
        }
        // Created exclusively: a name that exists but cannot be read is never emptied.
        p.outFile = p.files.open(p.tempName, "wbx");
        if (p.outFile != nullptr) {
            p.made = madeFileOf(p.outFile);
            return 0;
        }
    }
    return -1;
}

int getInFile(Patcher& p)
{
    for (;;) {
        closeStream(p.inFile);
        say(p, "\nEnter file to patch/unpatch: ");
        if (!readName(p, p.inName))
            return -1;
        addDefaultExtension(p.inName);

        int status;
        p.inFile = p.files.open(p.inName, "rb");
        if (p.inFile == nullptr) {
            say(p, "\nError opening %s for input!", p.inName);
            status = -1;
        } else {
            say(p, "\nFile successfully opened! Examining file...\n");
            status = identifyFile(p.inFile, p.forms);
            switch (status) {
            case UnpatchedForm:
                say(p,
                    "%s has been recognized as an original QUIBS.EXE file.\n"
                    "Proceed to patch (Y/N)? ",
                    p.inName);
                if (answeredYes(p))
                    return 1;
                status = 0;
                break;
            case PatchedForm:
                say(p,
                    "%s has been recognized as a quibfix-patched QUIBS.EXE file.\n"
                    "Proceed to unpatch (revert back to original QUIBS.EXE) (Y/N)? ",
                    p.inName);
                if (answeredYes(p))
                    return 2;
                status = 0;
                break;
            case -UnpatchedForm:
                say(p,
                    "%s looks similar to the original QUIBS.EXE file, but\n"
                    "the filesize is larger!\nProceed to patch anyway (Y/N)? ",
                    p.inName);
                if (answeredYes(p))
                    return 1;
                status = -1;
                break;
            case -PatchedForm:
                say(p,
                    "%s looks similar to the quibfix-patched QUIBS.EXE file, but\n"
                    "the filesize is larger!\nProceed to unpatch anyway (Y/N)? ",
                    p.inName);
                if (answeredYes(p))
                    return 2;
                status = -1;
                break;
            default:
                say(p, "%s does not appear to be a valid QUIBS.EXE file!\nProceed anyway (Y/N)? ", p.inName);
                status = -1;
                if (answeredYes(p)) {
                    for (;;) {
                        say(p, "\npatch or unpatch (P/U)? ");
                        int c = readAnswer(p);
                        if (c == EOF)
                            break;
                        if (c == 'p' || c == 'P')
                            return 1;
                        if (c == 'u' || c == 'U')
                            return 2;
                        say(p, "please enter either p or u.\n");
                    }
                }
                break;
            }
        }
        say(p, "\nTry a different file (Y/N)? ");
        if (!answeredYes(p))
            return status;
    }
}

int getOutFile(Patcher& p, const char* kindWord)
{
    for (;;) {
        say(p, "\nEnter pathname to save this %s QUIBS.EXE to: ", kindWord);
        if (!readName(p, p.outName))
            return -1;
        addDefaultExtension(p.outName);

        bool exists = false;
        if (std::FILE* f = p.files.open(p.outName, "rb")) {
            std::fclose(f);
            exists = true;
        } else {
            // A file that exists but cannot be read is still somebody's file: never empty it
            // without asking.
            exists = p.files.exists(p.outName);
        }
        if (exists) {
            say(p, "\nFile already exists! Overwrite (Y/N)? ");
            if (answeredYes(p))
                return 1;
            continue;
        }
        // Made new, never an existing file opened: something may have taken the name since.
        p.outFile = p.files.open(p.outName, "abx");
        if (p.outFile != nullptr) {
            p.outFileCreated = true;
            p.made = madeFileOf(p.outFile);
            return 0;
        }
        say(p, "\nTrouble creating new file %s. You must try a different pathname.\n", p.outName);
    }
}

int patcherMain(Patcher& p)
{
    say(p, "This is quibfix.exe, version 1\n\n");
    int status = getInFile(p);
    if (status != 1 && status != 2) {
        std::fflush(p.consoleOut);
        closeStream(p.inFile);
        return status;
    }
    const bool patch = status == 1;
    const PatchTemplate& target = patch ? p.forms.patchedTemplate : p.forms.unpatchedTemplate;
    const char* kindWord = patch ? "patched" : "unpatched";

    Outcome outcome = Outcome::Failure;
    switch (getOutFile(p, kindWord)) {
    case 1: outcome = replaceThroughTempFile(p, target); break;
    case 0: outcome = writeDirectly(p, target); break;
    default: break;
    }
    closeStream(p.inFile);
    closeStream(p.outFile);
    if (outcome == Outcome::FellBack) {
        std::fflush(p.consoleOut);
        return -1;
    }
    if (outcome == Outcome::Success)
        say(p, "%s has been successfully patched/unpatched.\n", p.inName);
    else
        say(p, "%s was NOT successfully patched/unpatched!\n", p.inName);
    std::fflush(p.consoleOut);
    return outcome == Outcome::Success ? 0 : -1;
}

}  // namespace quibfix
