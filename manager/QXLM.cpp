// QXLM, the level-set manager.
#include "Conversions.h"
#include "Dialogs.h"
#include "MainUnit.h"

#include <QApplication>

#include <unistd.h>

namespace {
std::string ProgramFolder()
{
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "./";
    path[n] = '\0';
    std::string s(path);
    return s.substr(0, s.find_last_of('/') + 1);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The program's version information: "Quibbix Level Manager", product QXTools 1.2.
    QApplication::setApplicationName(ApplicationTitle);
    QApplication::setOrganizationName("QXTools");
    QApplication::setApplicationVersion("1.2");
    TMainFormSetup setup;
    // Arguments keep their 8-bit bytes as the command line gave them.
    for (int i = 1; i < argc; ++i) setup.Args.push_back(argv[i]);
    setup.ExeDir = ProgramFolder();
    CreateApplicationForms(setup);
    MainForm->show();
    int result = app.exec();
    DestroyApplicationForms();
    return result;
}
