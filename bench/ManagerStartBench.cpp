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
#include <string>
#include <unistd.h>

#include "ManagerBenchFiles.h"

namespace {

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
