// Any bytes as the bank file: opening it as the program does and checking it
// as the bank tool does give a result or a message; neither crashes or hangs.
#include "FuzzFolder.h"

#include "BankTool.h"
#include "core/db/Database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFolder folder;
    folder.clear();
    const QString path = folder.path(QStringLiteral("varnex09.mdb"));
    folder.write(QStringLiteral("varnex09.mdb"), data, size);
    {
        Database db(path);
        (void)db.open();
    }
    (void)banktool::checkBank(path, [](const bank::CheckProblem &problem) { (void)problem.text(); });
    return 0;
}
