/*
 * Shows the workspace's block pairs as table rows with their translations and check results.
 * readAll and recheck fill translations and flags indexed by pair, recount derives the totals, and
 * rebuildRows maps rows to pairs; cells are read through that map, so row and pair numbers may
 * differ once the filter is on. An answer refreshes one pair, while adding, removing or replacing
 * pairs resets the whole model. Edits leave through editTranslation instead of being stored here.
 */
#include "review/ReviewModel.h"

#include "text/AnsiText.h"
#include "workspace/Workspace.h"

#include <QBrush>
#include <QColor>

namespace sorvane::review {

namespace {

// A hint shows this much of a long text.
constexpr qsizetype kHintLength = 2000;

QString withoutEnds(const QString &text)
{
    return text.trimmed();
}

} // namespace

ReviewModel::ReviewModel(workspace::Workspace &ws, const CheckLimits &limits, QObject *parent)
    : QAbstractTableModel(parent), m_ws(ws), m_limits(limits)
{
    readAll();
    rebuildRows();
    const auto reset = [this] {
        beginResetModel();
        readAll();
        rebuildRows();
        endResetModel();
        Q_EMIT countsChanged();
    };
    connect(&ws.pairs, &workspace::BlockPairs::answered, this, [this](qsizetype pair) {
        if (pair < 0 || pair >= m_translations.size())
            return;
        // Order matters: recount reads the flags recheck has just written. The rows are not
        // rebuilt, so with the filter on a corrected pair keeps its row until the next reset, and
        // a pair without a row has no cell to announce.
        recheck(pair);
        recount();
        if (const int row = rowOf(pair); row >= 0)
            Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
        Q_EMIT countsChanged();
    });
    connect(&ws.pairs, &workspace::BlockPairs::added, this, reset);
    connect(&ws.pairs, &workspace::BlockPairs::removedLast, this, reset);
    connect(&ws.pairs, &workspace::BlockPairs::replaced, this, reset);
}

void ReviewModel::readAll()
{
    const qsizetype size = m_ws.pairs.size();
    // Sized before the loop, since recheck writes by index.
    m_translations.resize(size);
    m_flags.resize(size);
    for (qsizetype i = 0; i < size; ++i)
        recheck(i);
    recount();
}

void ReviewModel::recheck(qsizetype pair)
{
    const workspace::BlockPair &p = m_ws.pairs.list().at(pair);
    m_translations[pair] = m_ws.pairs.translationOf(pair);
    m_flags[pair] = checkPair(p.block, m_translations[pair], p.answered, m_limits);
}

// Starts from zero each time. A pair with two flags adds 1 to m_flagged but 1 to each of two
// m_counts, so the counts may sum to more than m_flagged.
void ReviewModel::recount()
{
    m_counts.fill(0);
    m_flagged = 0;
    m_memory = 0;
    const QList<workspace::BlockPair> &pairs = m_ws.pairs.list();
    for (qsizetype i = 0; i < m_flags.size(); ++i) {
        const CheckFlags flags = m_flags[i];
        if (flags)
            ++m_flagged;
        for (int c = 0; c < kCheckCount; ++c) {
            if (flags & flagOf(Check(c)))
                ++m_counts[size_t(c)];
        }
        if (pairs.at(i).fromMemory)
            ++m_memory;
    }
}

// Needs m_flags up to date. Outside the constructor it runs within a model reset, as rows may
// appear, vanish or move.
void ReviewModel::rebuildRows()
{
    m_rows.clear();
    m_rows.reserve(m_flags.size());
    for (qsizetype i = 0; i < m_flags.size(); ++i) {
        if (!m_flaggedOnly || m_flags[i])
            m_rows.append(i);
    }
}

void ReviewModel::setFlaggedOnly(bool only)
{
    beginResetModel();
    m_flaggedOnly = only;
    rebuildRows();
    endResetModel();
}

int ReviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

qsizetype ReviewModel::pairAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : -1;
}

// With rows {2, 5, 9}, pair 5 gives row 1; pair 6 lands on 9, which is not equal, so the answer is
// -1: filtered out.
int ReviewModel::rowOf(qsizetype pair) const
{
    // The rows are in the pairs' order.
    const auto found = std::lower_bound(m_rows.cbegin(), m_rows.cend(), pair);
    return found != m_rows.cend() && *found == pair ? int(found - m_rows.cbegin()) : -1;
}

QString ReviewModel::oneLine(const QString &text, qsizetype most)
{
    const QString kept = withoutEnds(text);
    QString out;
    out.reserve(qMin(kept.size(), most) + 4);
    bool inBreak = false;
    for (const QChar c : kept) {
        // Tested before each character, so a text of exactly `most` plain characters gets no
        // ellipsis. A break adds three characters at once, so the result can reach most + 3.
        if (out.size() >= most) {
            out += QChar(0x2026);
            break;
        }
        if (c == u'\r' || c == u'\n' || c == u'\u2029') {
            // Adjoining breaks give one sign: two CR LF between A and B make "A ¶ B".
            if (!inBreak)
                out += QStringLiteral(" ¶ ");
            inBreak = true;
            continue;
        }
        inBreak = false;
        out += c == u'\t' ? QChar(u' ') : c;
    }
    return out;
}

QVariant ReviewModel::data(const QModelIndex &index, int role) const
{
    const qsizetype pair = pairAt(index.row());
    if (pair < 0)
        return {};
    const workspace::BlockPair &p = m_ws.pairs.list().at(pair);
    const CheckFlags flags = m_flags[pair];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Number:
            // The pair's own number, which stays the same under the filter.
            return QString::number(pair + 1);
        case Block:
            return oneLine(p.block);
        case Translation:
            return oneLine(m_translations[pair]);
        case Remarks: {
            QString remarks = reasonsOf(flags);
            if (p.fromMemory)
                remarks =
                    remarks.isEmpty() ? QStringLiteral("Mémoire") : QStringLiteral("Mémoire, ") + remarks;
            return remarks;
        }
        }
        break;
    case Qt::EditRole:
        // The editor gets the text with its line breaks, not the flattened and shortened line of
        // the display.
        if (index.column() == Translation)
            return withoutEnds(m_translations[pair]);
        break;
    case Qt::ToolTipRole:
        if (index.column() == Block)
            return withoutEnds(p.block).left(kHintLength);
        if (index.column() == Translation)
            return withoutEnds(m_translations[pair]).left(kHintLength);
        if (index.column() == Remarks)
            return data(index, Qt::DisplayRole);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == Number)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::ForegroundRole:
        // Flags come first: a flagged pair from the memory is shown in red, and green is left to
        // those without a flag.
        if (index.column() == Remarks && flags)
            return QBrush(QColor(0xB0, 0x10, 0x10));
        if (index.column() == Remarks && p.fromMemory)
            return QBrush(QColor(0x10, 0x60, 0x20));
        break;
    default:
        break;
    }
    return {};
}

QVariant ReviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Number:
        return QStringLiteral("N°");
    case Block:
        return QStringLiteral("Bloc source");
    case Translation:
        return QStringLiteral("Traduction");
    case Remarks:
        return QStringLiteral("Remarques");
    }
    return {};
}

Qt::ItemFlags ReviewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Translation)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ReviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const qsizetype pair = pairAt(index.row());
    if (role != Qt::EditRole || index.column() != Translation || pair < 0 || !editTranslation)
        return false;
    const QString text = value.toString();
    // The editor may hand back bare line feeds, so the comparison is made with CR LF and without
    // the ends; closing the editor untouched then counts as no edit.
    if (text::withCrLf(text).trimmed() == withoutEnds(m_translations[pair]))
        return false;
    // m_translations is left alone here: recheck refreshes it when the pairs signal a change.
    return editTranslation(pair, text);
}

} // namespace sorvane::review
