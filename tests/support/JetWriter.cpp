/*
 * Builds a small database file page by page in memory and writes it out in one go. A Writer
 * collects 4096-byte pages in m_pages, and each page's position in that list is its page number in
 * the file. write() first reserves the header, a usage-map page, the catalog definition page and
 * one definition page per table. Data and long-value pages are then added as row() encodes each
 * row and storeRows() packs the rows. Definitions are filled only at the end, because they need
 * each table's row count and the usage-map row that storeUsageMap() makes; any failure stops the
 * run with its reason in error.
 */
#include "support/JetWriter.h"

#include <QFile>

#include <array>
#include <cstring>
#include <optional>

namespace jetwriter {

namespace {

constexpr int kPageSize = 4096;
constexpr int kCatalogPage = 2; // the catalog's definition is always here
constexpr int kDataHeader = 14; // type, 1, free space, owner, 4 unknown bytes, row count
// The largest row an empty data page takes is the page less its header and one 2-byte row offset:
// 4096 - 14 - 2 = 4080 bytes. So a row that row() accepts always fits a fresh page.
constexpr int kLargestRow = kPageSize - kDataHeader - 2;
constexpr int kMemoHeader = 12;                // length and kind, where the text lives, 4 unused bytes
constexpr int kLongestInlineMemo = 1024;       // bytes; longer memos go to long-value pages
constexpr int kChainedChunk = kLargestRow - 4; // a chained row starts with the next row's place
constexpr int kLongestText = 255;
constexpr quint32 kTablesFolder = 0x0F000001; // the catalog's parent of every table

// Column type codes of the file format.
constexpr quint8 kBoolCode = 0x01;
constexpr quint8 kLongCode = 0x04;
constexpr quint8 kTextCode = 0x0A;
constexpr quint8 kOleCode = 0x0B;
constexpr quint8 kMemoCode = 0x0C;

// A column reduced to what the encoder needs: its name and its type code.
struct RawColumn {
    QString name;
    quint8 code;
};

// Type::Memo, and any value outside the listed cases, falls through to the memo code.
quint8 codeOf(Type type)
{
    switch (type) {
    case Type::YesNo:
        return kBoolCode;
    case Type::Long:
        return kLongCode;
    case Type::Text:
        return kTextCode;
    case Type::Memo:
        break;
    }
    return kMemoCode;
}

bool isFixed(quint8 code)
{
    return code == kBoolCode || code == kLongCode;
}

// The bytes a fixed column takes in a row: 4 for Long and 0 for YesNo, whose value lives in the
// null mask.
int fixedSize(quint8 code)
{
    return code == kLongCode ? 4 : 0;
}

// put16 and put32 overwrite little-endian values in place, so those bytes must already exist;
// append16 and append32 grow the array instead.
void put16(QByteArray &bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char((value >> 8) & 0xff);
}

void put32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

void append16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

void append32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// Each UTF-16 code unit becomes two little-endian bytes, so a character outside the basic plane
// takes four; kLongestText is checked against the same unit count.
QByteArray ucs2(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text)
        append16(bytes, c.unicode());
    return bytes;
}

int get16(const QByteArray &bytes, int at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

// A row's place puts the page number in the upper bits and the row index in the low byte; for
// example, page 3 row 0 is 0x300.
quint32 pageRow(int page, int row)
{
    return (quint32(page) << 8) | quint32(row);
}

// RC4, with which the header block of the first page is scrambled.
void rc4(const QByteArray &key, char *data, int length)
{
    std::array<quint8, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[i] = quint8(i);
    quint8 j = 0;
    // Key schedule: the key bytes repeat over the 256 steps; the only key used here is 4 bytes.
    for (int i = 0; i < 256; ++i) {
        j = quint8(j + state[i] + quint8(key[i % key.size()]));
        std::swap(state[i], state[j]);
    }
    quint8 x = 0;
    quint8 y = 0;
    // Each byte is XORed with the keystream, so running this again with the same key on the output
    // restores the input.
    for (int n = 0; n < length; ++n) {
        x = quint8(x + 1);
        y = quint8(y + state[x]);
        std::swap(state[x], state[y]);
        data[n] = char(quint8(data[n]) ^ state[quint8(state[x] + state[y])]);
    }
}

// Holds every page of the file being made; the member functions append pages and patch them in
// place, and error keeps the reason for the last failure.
class Writer
{
public:
    bool write(const QString &path, const QList<Table> &tables);
    QString error;

private:
    // Returns false so that a caller can write return fail(...).
    bool fail(const QString &why)
    {
        error = why;
        return false;
    }
    // Appends a zeroed page; its index is its page number in the file, since write() sends the
    // pages out in list order.
    int newPage()
    {
        m_pages.append(QByteArray(kPageSize, '\0'));
        return int(m_pages.size() - 1);
    }
    int newDataPage(const QByteArray &owner);
    static int addRow(QByteArray &page, const QByteArray &row);
    std::optional<QByteArray> memoField(const QString &text);
    std::optional<QByteArray> row(const QList<RawColumn> &columns, const QVariantList &values, const QString &table);
    std::optional<QList<int>> storeRows(int definitionPage, const QList<RawColumn> &columns,
                                        const QList<QVariantList> &rows, const QString &table);
    quint32 storeUsageMap(const QList<int> &dataPages);
    void writeDefinition(int page, const QList<RawColumn> &columns, qsizetype rows, bool system, quint32 usageMap);
    QByteArray header() const;

    QList<QByteArray> m_pages;
    // The page that currently takes usage-map rows; a fresh page replaces it once a map no longer
    // fits.
    int m_mapPage = 0;
};

// A data page's owner field is the page number of the table definition it belongs to,
// little-endian; the usage-map pages use 0.
QByteArray ownerOf(int definitionPage)
{
    QByteArray owner(4, '\0');
    put32(owner, 0, quint32(definitionPage));
    return owner;
}

// Free space starts at 4096 - 14 = 4082 bytes, and the row count at offset 12 stays 0 from
// newPage().
int Writer::newDataPage(const QByteArray &owner)
{
    const int number = newPage();
    QByteArray &page = m_pages[number];
    page[0] = 0x01;
    page[1] = 0x01;
    put16(page, 2, kPageSize - kDataHeader);
    page.replace(4, 4, owner);
    return number;
}

// Puts a row below the lowest one of the page; -1 when it does not fit.
int Writer::addRow(QByteArray &page, const QByteArray &row)
{
    const int count = get16(page, 12);
    // Rows grow down from the end of the page, so the last row added is the lowest. For example, a
    // 100-byte row on an empty page gives start 3996 and offsetsEnd 16. The row is stored at 3996,
    // slot 14 holds 3996, the count becomes 1 and the free space 3980.
    const int lowest = count == 0 ? kPageSize : get16(page, kDataHeader + 2 * (count - 1));
    const int start = lowest - int(row.size());
    // offsetsEnd already counts the slot for this row, so a row that fits also leaves room for its
    // own offset.
    const int offsetsEnd = kDataHeader + 2 * (count + 1);
    if (start < offsetsEnd)
        return -1;
    page.replace(start, row.size(), row);
    put16(page, kDataHeader + 2 * count, quint32(start));
    put16(page, 12, quint32(count + 1));
    put16(page, 2, quint32(start - offsetsEnd));
    return count;
}

// The memo's field in the row: the text itself after the header when short,
// otherwise the header alone pointing at one long-value row, or at a chain of
// them for a text longer than a page.
std::optional<QByteArray> Writer::memoField(const QString &text)
{
    // bytes.size() is twice the character count, so the 1024-byte inline limit means 512
    // characters.
    const QByteArray bytes = ucs2(text);
    QByteArray field(kMemoHeader, '\0');
    const quint32 length = quint32(bytes.size());
    if (bytes.size() <= kLongestInlineMemo) {
        // The top bits of the length word give the kind: 0x80000000 for inline text, 0x40000000
        // for one long-value row, and neither for a chain.
        put32(field, 0, length | 0x80000000u);
        return field + bytes;
    }
    // Up to 4080 bytes fit one fresh long-value page; for example, a 1000-character memo takes
    // 2000 bytes.
    if (bytes.size() <= kLargestRow) {
        const int page = newDataPage("LVAL");
        addRow(m_pages[page], bytes);
        put32(field, 0, length | 0x40000000u);
        put32(field, 4, pageRow(page, 0));
        return field;
    }
    // Longer text is cut into 4076-byte chunks, one page each, and all the pages are made first so
    // that each chunk can name the next. A 3000-character memo (6000 bytes) takes two pages: 4076
    // bytes, then 1924 bytes with a next pointer of 0.
    QList<int> chain;
    for (qsizetype at = 0; at < bytes.size(); at += kChainedChunk)
        chain.append(newDataPage("LVAL"));
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QByteArray part;
        append32(part, i + 1 < chain.size() ? pageRow(chain[i + 1], 0) : 0);
        part += bytes.mid(i * kChainedChunk, kChainedChunk);
        addRow(m_pages[chain[i]], part);
    }
    put32(field, 0, length);
    put32(field, 4, pageRow(chain.first(), 0));
    return field;
}

// A row: column count, fixed columns, variable columns, then (read from the
// end) the null mask, the count of variable columns, their offsets in
// reverse order and the end of the variable data.
std::optional<QByteArray> Writer::row(const QList<RawColumn> &columns, const QVariantList &values, const QString &table)
{
    if (values.size() != columns.size()) {
        fail(QStringLiteral("A row of %1 has %2 values for %3 columns.")
                 .arg(table)
                 .arg(values.size())
                 .arg(columns.size()));
        return std::nullopt;
    }
    QByteArray fixed;
    QByteArray variable;
    QList<int> offsets;
    // One bit per column is set when the value is present. For YesNo a set bit means Yes, so Null
    // and 0 both read as No; column 9 is bit 1 of byte 1.
    QByteArray nullMask((columns.size() + 7) / 8, '\0');
    const auto setBit = [&](qsizetype column) {
        nullMask[column / 8] = char(nullMask[column / 8] | (1 << (column % 8)));
    };
    // Fixed columns come before the variable data, so every variable offset needs the total fixed
    // length up front.
    const int fixedLength = [&] {
        int length = 0;
        for (const RawColumn &column : columns)
            length += fixedSize(column.code);
        return length;
    }();

    for (qsizetype i = 0; i < columns.size(); ++i) {
        const RawColumn &column = columns[i];
        const QVariant &value = values[i];
        if (column.code == kBoolCode) {
            if (!value.isNull() && value.toLongLong() != 0)
                setBit(i);
            continue;
        }
        if (column.code == kLongCode) {
            bool ok = true;
            // A Null Long still takes its 4 bytes, written as 0, with its bit left clear. A value
            // that does not convert, or that lies outside 32 bits, fails the row.
            const qint64 number = value.isNull() ? 0 : value.toLongLong(&ok);
            if (!ok || number < INT32_MIN || number > INT32_MAX) {
                fail(QStringLiteral("%1.%2: %3 is no Long Integer.").arg(table, column.name, value.toString()));
                return std::nullopt;
            }
            append32(fixed, quint32(qint32(number)));
            if (!value.isNull())
                setBit(i);
            continue;
        }
        // The offset is taken before the Null check, so a Null variable column gets the same
        // offset as the next one and thus zero length. For example, with one Long and the text
        // "Hi", the text starts at 2 + 4 + 0 = 6 and the next variable column at 10.
        offsets.append(2 + fixedLength + int(variable.size()));
        if (value.isNull())
            continue;
        setBit(i);
        const QString text = value.toString();
        if (column.code == kTextCode) {
            if (text.size() > kLongestText) {
                fail(QStringLiteral("%1.%2: a text of %3 characters is longer than 255.")
                         .arg(table, column.name)
                         .arg(text.size()));
                return std::nullopt;
            }
            variable += ucs2(text);
        } else if (column.code == kMemoCode) {
            const std::optional<QByteArray> field = memoField(text);
            if (!field)
                return std::nullopt;
            variable += *field;
        } else {
            fail(QStringLiteral("%1.%2: only Null is written in a column of this kind.").arg(table, column.name));
            return std::nullopt;
        }
    }

    QByteArray bytes;
    append16(bytes, quint32(columns.size()));
    bytes += fixed;
    bytes += variable;
    // A row without variable columns carries no offsets, no end marker and no count.
    if (!offsets.isEmpty()) {
        append16(bytes, quint32(bytes.size())); // end of the variable data
        // The offsets are written in reverse, so when the row is read from its end they come in
        // column order after the count.
        for (qsizetype i = offsets.size() - 1; i >= 0; --i)
            append16(bytes, quint32(offsets[i]));
        append16(bytes, quint32(offsets.size()));
    }
    bytes += nullMask;
    // Capping the row at kLargestRow keeps it small enough for an empty data page.
    if (bytes.size() > kLargestRow) {
        fail(QStringLiteral("A row of %1 takes %2 bytes, more than a page holds.").arg(table).arg(bytes.size()));
        return std::nullopt;
    }
    return bytes;
}

std::optional<QList<int>> Writer::storeRows(int definitionPage, const QList<RawColumn> &columns,
                                            const QList<QVariantList> &rows, const QString &table)
{
    QList<int> pages;
    for (const QVariantList &values : rows) {
        const std::optional<QByteArray> bytes = row(columns, values, table);
        if (!bytes)
            return std::nullopt;
        // Rows go on the table's last data page until one does not fit; a new page owned by the
        // definition page then takes that row, and earlier pages are never revisited. Long-value
        // pages made inside row() can fall between a table's data pages.
        if (pages.isEmpty() || addRow(m_pages[pages.last()], *bytes) < 0) {
            pages.append(newDataPage(ownerOf(definitionPage)));
            addRow(m_pages[pages.last()], *bytes);
        }
    }
    return pages;
}

// A usage map of the inline kind: 0, the first page it covers, one bit per page.
quint32 Writer::storeUsageMap(const QList<int> &dataPages)
{
    // With no data pages, the map covers page 0 and has no bits set.
    const int first = dataPages.isEmpty() ? 0 : dataPages.first();
    const int last = dataPages.isEmpty() ? 0 : dataPages.last();
    // The map has at least 64 bytes of bits. For example, pages 5, 6 and 9 give first = 5, bits 0,
    // 1 and 4 of byte 5, and a map 69 bytes long.
    QByteArray map(5 + std::max(64, (last - first) / 8 + 1), '\0');
    put32(map, 1, quint32(first));
    for (const int page : dataPages)
        map[5 + (page - first) / 8] = char(map[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
    // When the current map page is full, a new map page takes this map and the later ones; the
    // returned place is what the definition stores.
    int row = addRow(m_pages[m_mapPage], map);
    if (row < 0) {
        m_mapPage = newDataPage(ownerOf(0));
        row = addRow(m_pages[m_mapPage], map);
    }
    return pageRow(m_mapPage, row);
}

void Writer::writeDefinition(int number, const QList<RawColumn> &columns, qsizetype rows, bool system, quint32 usageMap)
{
    // Lays out the definition page: header fields, one 25-byte entry per column from offset 63,
    // then the column names, each as a 2-byte length followed by UCS-2 text.
    QByteArray &page = m_pages[number];
    page[0] = 0x02;
    page[1] = 0x01;
    put32(page, 16, quint32(rows));
    // A flag byte whose value differs between the catalog and the user tables.
    page[40] = char(system ? 0x53 : 0x4e);
    int variableCount = 0;
    for (const RawColumn &column : columns)
        variableCount += isFixed(column.code) ? 0 : 1;
    put16(page, 41, quint32(columns.size()));
    put16(page, 43, quint32(variableCount));
    put16(page, 45, quint32(columns.size()));
    put32(page, 55, usageMap); // the pages of the table
    put32(page, 59, usageMap); // the pages with free space: the same here

    int at = 63;
    int fixedOffset = 0;
    int variableIndex = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const quint8 code = columns[i].code;
        QByteArray entry(25, '\0');
        entry[0] = char(code);
        put16(entry, 5, quint32(i));
        put16(entry, 9, quint32(i));
        if (code == kTextCode || code == kMemoCode)
            put16(entry, 11, 0x409); // general sort order
        entry[15] = char(isFixed(code) ? 0x03 : 0x02);
        // Fixed columns get their byte offset within the fixed part, in column order, matching
        // row(). Variable columns get their index among the variable columns, which is their
        // position in the row's offset list.
        if (isFixed(code)) {
            put16(entry, 21, quint32(fixedOffset));
            fixedOffset += fixedSize(code);
        } else {
            put16(entry, 7, quint32(variableIndex++));
        }
        // Text columns record 510 bytes, the UCS-2 size of 255 characters; Long records 4 and the
        // others 0.
        put16(entry, 23, quint32(code == kTextCode ? 2 * kLongestText : fixedSize(code)));
        page.replace(at, entry.size(), entry);
        at += int(entry.size());
    }
    for (const RawColumn &column : columns) {
        const QByteArray name = ucs2(column.name);
        put16(page, at, quint32(name.size()));
        page.replace(at + 2, name.size(), name);
        at += 2 + int(name.size());
    }
    // Offset 8 gets the end of the definition, and the free space is the rest of the page less 8
    // bytes.
    put32(page, 8, quint32(at));
    put16(page, 2, quint32(kPageSize - at - 8));
}

// The first page: signature, version 1 (Jet 4), and the scrambled block with
// code page 1252, no page encryption and the general sort order.
QByteArray Writer::header() const
{
    QByteArray page(kPageSize, '\0');
    page[1] = 0x01;
    const char signature[] = "Standard Jet DB";
    page.replace(4, sizeof signature, QByteArray(signature, sizeof signature));
    page[0x14] = 0x01;
    // The 128-byte block goes at 0x18, so each field is written at its page offset less 0x18
    // before rc4 runs over the whole block.
    QByteArray block(128, '\0');
    put16(block, 0x3c - 0x18, 1252);
    put32(block, 0x3e - 0x18, 0);
    put16(block, 0x6e - 0x18, 0x409);
    QByteArray key(4, '\0');
    put32(key, 0, 0x6b39dac7);
    rc4(key, block.data(), int(block.size()));
    page.replace(0x18, block.size(), block);
    return page;
}

bool Writer::write(const QString &path, const QList<Table> &tables)
{
    newPage();                           // 0: the header, written last
    m_mapPage = newDataPage(ownerOf(0)); // 1: usage maps
    newPage();                           // 2: the catalog's definition

    // Definition pages are reserved before any data, so their numbers are known for the data
    // pages' owner fields and for the catalog rows.
    QList<int> definitions;
    for (qsizetype i = 0; i < tables.size(); ++i)
        definitions.append(newPage());

    QList<QVariantList> catalogRows;
    QList<QList<int>> dataPages;
    QList<QList<RawColumn>> tableColumns;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QList<RawColumn> columns;
        for (const Column &column : tables[i].columns)
            columns.append(RawColumn{column.name, codeOf(column.type)});
        // A failure in any table ends the run before anything is written to disk.
        const std::optional<QList<int>> pages = storeRows(definitions[i], columns, tables[i].rows, tables[i].name);
        if (!pages)
            return false;
        dataPages.append(*pages);
        tableColumns.append(columns);
        // Id, ParentId, Name, Type (1: table), Flags (0: a user's table), LvProp
        catalogRows.append({definitions[i], kTablesFolder, tables[i].name, 1, 0, QVariant()});
    }

    // The catalog is stored like a table on page 2, with its own data pages. It is stored after
    // the user tables because its rows name their definition pages.
    const QList<RawColumn> catalogColumns = {{"Id", kLongCode},   {"ParentId", kLongCode}, {"Name", kTextCode},
                                             {"Type", kLongCode}, {"Flags", kLongCode},    {"LvProp", kOleCode}};
    const std::optional<QList<int>> catalogPages = storeRows(kCatalogPage, catalogColumns, catalogRows, "MSysObjects");
    if (!catalogPages)
        return false;
    // Map rows are made in this order: the catalog first, then the tables in input order.
    writeDefinition(kCatalogPage, catalogColumns, catalogRows.size(), true, storeUsageMap(*catalogPages));
    for (qsizetype i = 0; i < tables.size(); ++i)
        writeDefinition(definitions[i], tableColumns[i], tables[i].rows.size(), false, storeUsageMap(dataPages[i]));
    m_pages[0] = header();

    QFile file(path);
    // NewOnly makes the open fail if path already exists, so an existing file is never
    // overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(QStringLiteral("%1 cannot be made: %2").arg(path, file.errorString()));
    for (const QByteArray &page : m_pages) {
        if (file.write(page) != page.size())
            return fail(QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString()));
    }
    return true;
}

} // namespace

bool write(const QString &path, const QList<Table> &tables, QString *error)
{
    // error receives the writer's reason, which is an empty string on success.
    Writer writer;
    const bool written = writer.write(path, tables);
    if (error)
        *error = writer.error;
    return written;
}

} // namespace jetwriter
