// Any bytes as one file of the YAML bank source. The first byte picks which
// file: an exam, the test information or an exhibit description; the other
// files are absent, which the reader reports as it reports any fault.
#include "FuzzFolder.h"

#include "BankSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFolder folder;
    if (size == 0)
        return 0;
    static const QString files[] = {QStringLiteral("exam1.yaml"), QStringLiteral("test-information.yaml"),
                                    QStringLiteral("exhibits/exhibit.yaml")};
    folder.clear();
    folder.write(files[data[0] % 3], data + 1, size - 1);
    (void)banktool::loadBankSource(folder.path(QString()));
    return 0;
}
