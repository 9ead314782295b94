#pragma once

#include "review/PairChecks.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

namespace sorvane::workspace {
class Workspace;
}

namespace sorvane::review {

// The pairs as the review's rows: number, block, translation and what the checks found. The
// translations are read once from the result and then kept up to date pair by pair, so the
// view scrolls through thousands of rows at the cost of the rows in view only.
class ReviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Number,
        Block,
        Translation,
        Remarks,
        ColumnCount
    };

    ReviewModel(workspace::Workspace &ws, const CheckLimits &limits, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    /// The pair a row shows, and the row of a pair (-1 when the filter leaves it out).
    qsizetype pairAt(int row) const;
    int rowOf(qsizetype pair) const;

    /// Only the rows some check flags; a row set right stays until the filter is set again.
    void setFlaggedOnly(bool only);
    bool flaggedOnly() const { return m_flaggedOnly; }

    CheckFlags flagsOf(qsizetype pair) const { return m_flags.value(pair); }
    /// The translation as the result holds it, kept since the model read it.
    QString translationOf(qsizetype pair) const { return m_translations.value(pair); }
    /// How many pairs each check flags, how many some check flags, how many came from the memory.
    const std::array<qsizetype, kCheckCount> &counts() const { return m_counts; }
    qsizetype flaggedCount() const { return m_flagged; }
    qsizetype memoryCount() const { return m_memory; }

    /// Puts an edited translation in place (the window's part); false when it could not.
    std::function<bool(qsizetype pair, const QString &translation)> editTranslation;

    /// A text on one line for a cell: breaks as ¶, cut after `most` characters.
    static QString oneLine(const QString &text, qsizetype most = 240);

Q_SIGNALS:
    /// The counts changed.
    void countsChanged();

private:
    void readAll();
    void recheck(qsizetype pair);
    void rebuildRows();
    void recount();

    workspace::Workspace &m_ws;
    CheckLimits m_limits;
    QStringList m_translations;
    QList<CheckFlags> m_flags;
    QList<qsizetype> m_rows;
    bool m_flaggedOnly = false;
    std::array<qsizetype, kCheckCount> m_counts{};
    qsizetype m_flagged = 0;
    qsizetype m_memory = 0;
};

} // namespace sorvane::review
