// The manager's start-up on a level set, timed from outside as a whole process:
//   bench_manager_start write COUNT SET.qxl [SCORES.ini]
//                                  writes a set of COUNT levels, and with SCORES.ini a score file
//                                  holding a solved level's progress for every level of the set
//   bench_manager_start SET.qxl [SCORES.ini]
//                                  starts the manager on the set (with SCORES.ini as its score
//                                  file) and ends once the window and its level list have been
//                                  painted
// e.g. /usr/bin/time -v bench_manager_start big.qxl, against the same on a set of one level.
// Settings and scores live in a fresh temporary folder, so no user's files are read or touched.
#include "MainUnit.h"
#include "ScratchFolder.h"
#include "ui_MainUnit.h"

#include <QApplication>
#include <QListView>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Word(std::string& out, unsigned v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

int Save(const char* path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    file.close();
    if (!file) {
        std::fprintf(stderr, "bench_manager_start: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// Levels with a title, a hint and a password, and empty layers: the list's work is what counts.
int WriteSet(long count, const char* path)
{
    if (count < 0 || count > 65535) {
        std::fprintf(stderr, "bench_manager_start: a set holds 0 to 65535 levels\n");
        return 2;
    }
    std::string out;
    Word(out, 0xAAAC);
    Word(out, 0x0002);
    Word(out, unsigned(count));
    for (long n = 1; n <= count; ++n) {
        std::string area;
        auto field = [&area](int type, const std::string& text) {
            area += char(type);
            area += char(text.size() + 1);
            area += text;
            area += '\0';
        };
        field(3, "Level number " + std::to_string(n));
        field(7, "A hint for level " + std::to_string(n));
        std::string password = "PASS";
        for (char& c : password) c = char(uint8_t(c) ^ 0x99);
        field(6, password);
        std::string body;
        Word(body, unsigned(n));
        Word(body, 300);
        Word(body, 10);
        Word(body, 0);
        Word(body, 0);
        Word(body, 0);
        Word(body, unsigned(area.size()));
        body += area;
        Word(out, unsigned(body.size()));
        out += body;
    }
    return Save(path, out);
}

// The set's section as the manager names it: the first 16 characters of the file name.
int WriteScores(long count, const char* setPath, const char* path)
{
    std::string section = std::filesystem::path(setPath).filename().string().substr(0, 16);
    std::string out = "[" + section + "]\r\nCurrent Score=12345\r\nHighest Level=" + std::to_string(count) +
                      "\r\nCurrent Level=1\r\n";
    for (long n = 1; n <= count; ++n)
        out += "Level" + std::to_string(n) + "=PASS,123," + std::to_string(n * 500 + 1230) + "\r\n";
    std::printf("%s: %zu bytes\n", path, out.size());
    return Save(path, out);
}

// Ends the event loop at the list's first paint, which comes after the window's own.
class QuitOnPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "write") {
        const long count = std::strtol(argv[2], nullptr, 10);
        int result = WriteSet(count, argv[3]);
        return result == 0 && argc == 5 ? WriteScores(count, argv[3], argv[4]) : result;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: bench_manager_start write COUNT SET.qxl [SCORES.ini] | "
                     "bench_manager_start SET.qxl [SCORES.ini]\n");
        return 2;
    }
    const ScratchFolder scratch("qxlm-bench-");
    const std::string folder = scratch.string();
    setenv("WINDIR", folder.c_str(), 1);
    KeepToolkitRuntimeIn(scratch);
    setenv("QX_REGISTRY_FILE", (folder + "/Registry.ini").c_str(), 1);
    int result = 0;
    if (argc == 3) {
        std::error_code ec;
        std::filesystem::copy_file(argv[2], folder + "/QXScore.ini", ec);
        if (ec) {
            std::fprintf(stderr, "bench_manager_start: cannot read %s\n", argv[2]);
            return 1;
        }
    }
    {
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        CreateApplicationForms({{argv[1]}, std::filesystem::current_path().string() + "/"});
        MainForm->ui->lsLevels->viewport()->installEventFilter(new QuitOnPaint(MainForm));
        MainForm->show();
        result = app.exec();
        DestroyApplicationForms();
    }
    return result;
}
