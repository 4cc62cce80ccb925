// The manager's start-up on a level set, timed from outside as a whole process:
//   bench_manager_start write COUNT SET.qxl   writes a set of COUNT levels
//   bench_manager_start SET.qxl               starts the manager on it and ends once the window
//                                             and its level list have been painted
// e.g. /usr/bin/time -v bench_manager_start big.qxl, against the same on a set of one level.
// Settings and scores live in a fresh temporary folder, so no user's files are read or touched.
#include "MainUnit.h"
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

void Word(std::string& out, unsigned v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// Levels with a title, a hint and a password, and empty layers: the list's work is what counts.
int WriteSet(long count, const char* path) {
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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << out;
    file.close();
    if (!file) {
        std::fprintf(stderr, "bench_manager_start: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// Ends the event loop at the list's first paint, which comes after the window's own.
class QuitOnPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) QMetaObject::invokeMethod(qApp, &QApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "write") return WriteSet(std::strtol(argv[2], nullptr, 10), argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_manager_start write COUNT SET.qxl | bench_manager_start SET.qxl\n");
        return 2;
    }
    char pattern[] = "/tmp/qxlm-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (!folder) return 1;
    setenv("WINDIR", folder, 1);
    setenv("QX_REGISTRY_FILE", (std::string(folder) + "/Registry.ini").c_str(), 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        CreateApplicationForms({{argv[1]}, std::filesystem::current_path().string() + "/"});
        MainForm->ui->lsLevels->viewport()->installEventFilter(new QuitOnPaint(MainForm));
        MainForm->show();
        result = app.exec();
        DestroyApplicationForms();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return result;
}
