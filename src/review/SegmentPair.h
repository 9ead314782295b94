#pragma once

#include <QString>

namespace sorvane::review {

/// A source text and its translation, as the exchange files hold them.
struct SegmentPair
{
    QString source;
    QString target;

    friend bool operator==(const SegmentPair &, const SegmentPair &) = default;
};

} // namespace sorvane::review
