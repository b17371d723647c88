// Any bytes as an Access file, converted into a bank: the conversion fails
// with a message or makes a bank; it never crashes or hangs. It runs in this
// process, so that the fuzzer sees the reader's every step; a crash inside
// the Access reader library itself is what the program's child process of
// the conversion is there for.
#include "FuzzFolder.h"

#include "core/db/JetImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFolder folder;
    folder.clear();
    folder.write(QStringLiteral("bank.mdb"), data, size);
    (void)jet::importAccessFileInProcess(folder.path(QStringLiteral("bank.mdb")),
                                         folder.path(QStringLiteral("varnex09.mdb")));
    return 0;
}
