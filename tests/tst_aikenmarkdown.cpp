#include <QTest>

class TestFormat : public QObject
{
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_aikenmarkdown.moc"
