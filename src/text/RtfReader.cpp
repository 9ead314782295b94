/*
 * Turns the bytes of an RTF document into paragraphs of formatted runs plus notes, in one forward
 * pass, or gives nothing when the input does not open like RTF. The parser keeps a stack of
 * states, one per open brace group, so formatting and destination fall back to the outer group's
 * at a closing brace. Text bytes wait in a buffer and are decoded together under the state they
 * were read in, which is why formatting changes flush them first. Fonts, colours and the
 * document's code page belong to the parser and outlive the groups that set them.
 */
#include "text/RtfReader.h"

#include "text/AnsiText.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <map>
#include <memory>

namespace sorvane::text::rtf {

namespace {

// Bytes in code pages. Windows-1252 is built in; another page is used when the toolkit knows
// it, else Windows-1252 stands in for it.
class CodePages
{
public:
    // Decoders are made on first use and kept per page, as the parser calls this for each stretch
    // of bytes and each font name.
    QString decode(int page, const QByteArray &bytes)
    {
        // Zero and negative pages come here too, so a document that says \ansicpg0 is read as
        // Windows-1252 instead of asking for a decoder named "windows-0".
        if (page == 1252 || page <= 0)
            return text::decodeWindows1252(bytes);
        auto it = m_decoders.find(page);
        if (it == m_decoders.end()) {
            // The page number becomes the name the toolkit looks up: 1251 gives "windows-1251",
            // 850 gives "IBM850", and 10000 has a name of its own.
            const QByteArray name =
                page == 10000 ? QByteArray("macintosh")
                              : (page == 437 || page == 850 ? "IBM" + QByteArray::number(page)
                                                            : "windows-" + QByteArray::number(page));
            auto decoder = std::make_unique<QStringDecoder>(name.constData());
            // An unknown page is stored as a null decoder, so the failed lookup happens once per
            // page and later calls go straight to the Windows-1252 fallback.
            it = m_decoders.emplace(page, decoder->isValid() ? std::move(decoder) : nullptr).first;
        }
        if (it->second)
            return it->second->decode(bytes);
        return text::decodeWindows1252(bytes);
    }

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

// The code page of a font's character set; 0 when the text follows the document's page.
int charsetPage(int charset)
{
    // The cases are the numbers \fcharset carries: 204 gives page 1251, for instance. Zero is not
    // a page but tells endFontEntry to record none for the font, and flushBytes then falls back to
    // the document's page.
    switch (charset) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // ANSI, default, symbol and unknown sets
    }
}

// Where the content of a group goes. It is part of the state, so a nested group inherits it:
// everything inside a skipped group is skipped as well, unless an inner group names a destination
// of its own.
enum class Destination
{
    Text,
    FontTable,
    ColorTable,
    Skip,
    Label, ///< a list item's number or bullet, as the writer spelled it
    Note   ///< a footnote's or an endnote's text
};

// Only these three destinations take characters into the document. The font and colour tables
// gather their bytes in byte() for themselves, and Skip drops them.
bool bearsText(Destination d)
{
    return d == Destination::Text || d == Destination::Label || d == Destination::Note;
}

// What a group inherits from the one around it and gives up at its closing brace. A setting that
// must survive the brace, such as the font table, has to be a member of Parser instead.
struct State
{
    CharFormat chars;
    ParaFormat para;
    int unicodeSkip = 1; // \uc
    Destination destination = Destination::Text;
    bool starred = false; // the group began with \*
    bool hidden = false;  // \v
    // Kept beside the family name in chars because the code page of the bytes is looked up by font
    // number, not by name.
    int font = -1;        // \f; -1 is the default font
};

// The state a group past the depth bound changed, to be put back when it closes.
struct SavedState
{
    // Equals Parser::m_overflow at the time of saving, which lets closeGroup tell whether the
    // entry belongs to the group now closing or to one further out.
    int depth = 0; // groups past the bound
    State state;
};

// Destinations whose content is not part of the text.
const QSet<QByteArray> &skippedDestinations()
{
    // These words count only at the start of a group or after "\*" (see applyWord). Elsewhere they
    // are ignored like other unknown words, so a stray one cannot swallow the text that follows
    // it.
    static const QSet<QByteArray> words = {"stylesheet",
                                           "info",
                                           "pict",
                                           "object",
                                           "objdata",
                                           "header",
                                           "headerl",
                                           "headerr",
                                           "headerf",
                                           "footer",
                                           "footerl",
                                           "footerr",
                                           "footerf",
                                           "fldinst",
                                           "filetbl",
                                           "listtable",
                                           "listoverridetable",
                                           "revtbl",
                                           "rsidtbl",
                                           "xmlnstbl",
                                           "themedata",
                                           "colorschememapping",
                                           "latentstyles",
                                           "datastore",
                                           "generator",
                                           "pn",
                                           "pntxta",
                                           "pntxtb",
                                           "pgdsctbl",
                                           "template",
                                           "bkmkstart",
                                           "bkmkend",
                                           "annotation",
                                           "atnid",
                                           "atnauthor",
                                           "comment",
                                           "nonshppict",
                                           "shp",
                                           "xe",
                                           "tc",
                                           "txe",
                                           "userprops",
                                           "docvar",
                                           "protusertbl",
                                           "author",
                                           "operator",
                                           "title",
                                           "subject",
                                           "keywords",
                                           "doccomm",
                                           "company",
                                           "category",
                                           "manager",
                                           "hlinkbase",
                                           "private",
                                           "mmathPr",
                                           "wgrffmtfilter",
                                           "fchars",
                                           "lchars",
                                           "blipuid",
                                           "shpinst",
                                           "sp",
                                           "sn",
                                           "sv"};
    return words;
}

// A parser serves one document: run() consumes the input and moves the result out, so it is called
// once.
class Parser
{
public:
    // Input past kMaxInputBytes is not read. The start offset stays valid because left() keeps the
    // head of the bytes.
    Parser(const QByteArray &bytes, qsizetype start) : m_in(bytes.left(kMaxInputBytes)), m_pos(start) {}

    Document run()
    {
        // The base state lies beneath the document's own group, so inside that group the stack
        // holds two states. closeGroup relies on this to recognise the document's end.
        m_states.append(State{});
        while (m_pos < m_in.size() && !m_done) {
            const char c = m_in.at(m_pos++);
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlWord();
                break;
            case '\r':
            case '\n':
            case '\0':
                break; // line breaks of the file are not text
            case '\t':
                if (!skipOne())
                    character(QChar(u'\t'));
                m_groupStart = false;
                break;
            default:
                if (!skipOne())
                    byte(c);
                m_groupStart = false;
                break;
            }
        }
        // Text after the last \par still becomes a paragraph, and bytes left in the buffer by an
        // input that stops in the middle of a group are decoded here.
        endParagraph(true);
        return std::move(m_doc);
    }

private:
    State &state() { return m_states.last(); }

    void openGroup()
    {
        m_skipLeft = 0;
        flushBytes();
        if (m_states.size() >= kMaxDepth || m_overflow > 0) {
            // Too deep for a state of its own: the group shares the deepest one, and what it
            // changes there is put back when it closes. Its text is kept.
            ++m_overflow;
            // The deepest state is shared, so a "\*" from the enclosing group would otherwise
            // count for this one too. The state is saved first, under the depth just entered, so
            // that closing the group brings the mark back.
            if (state().starred) {
                keepStateOfGroup();
                state().starred = false;
            }
            m_groupStart = true;
            return;
        }
        State inner = state();
        inner.starred = false;
        m_states.append(inner);
        m_groupStart = true;
    }

    void closeGroup()
    {
        // As on opening, the waiting bytes must be decoded before the state goes, or they would
        // get the font and formatting of the outer group.
        m_skipLeft = 0;
        flushBytes();
        if (m_overflow > 0) {
            if (state().destination == Destination::FontTable)
                endFontEntry();
            const Destination before = state().destination;
            // Only a group that changed something has an entry. With groups 1 to 3 open past the
            // bound and only 1 and 3 saved, closing 3 restores, closing 2 leaves the state alone
            // and closing 1 restores again.
            if (!m_saved.isEmpty() && m_saved.last().depth == m_overflow)
                state() = m_saved.takeLast().state;
            if (before == Destination::Note && state().destination != Destination::Note)
                endNote();
            --m_overflow;
            m_groupStart = false;
            return;
        }
        if (state().destination == Destination::FontTable)
            endFontEntry();
        // Two states mean the document's own group is closing, and setting m_done stops run().
        // With one state the brace is a stray one before any group and changes nothing, so the
        // base state is never removed.
        if (m_states.size() <= 2) {
            // The document's own group closed: what follows is not part of it.
            if (m_states.size() == 2)
                m_done = true;
            if (m_states.size() > 1)
                m_states.removeLast();
            return;
        }
        // Read before the state is removed: a note ends only where the destination changes from
        // Note to something else. A group nested inside the note, for bold say, closes with Note
        // on both sides and leaves the note open.
        const Destination closing = state().destination;
        m_states.removeLast();
        // A font entry in its own group ends with the group.
        if (closing == Destination::FontTable && state().destination == Destination::FontTable)
            endFontEntry();
        // So does a note.
        if (closing == Destination::Note && state().destination != Destination::Note)
            endNote();
        m_groupStart = false;
    }

    // Skips one character after \u while the \uc count lasts; true when this one was skipped.
    bool skipOne()
    {
        if (m_skipLeft <= 0)
            return false;
        --m_skipLeft;
        return true;
    }

    // Called before a group past the depth bound changes the shared state. Past as many saved
    // states again, a change lasts until an enclosing saved group closes.
    void keepStateOfGroup()
    {
        // Control words call this without knowing whether they will change anything, so only the
        // first call in a group saves; a later one would store a state already changed. The size
        // limit keeps deep nesting from growing the list without bound.
        if (m_overflow == 0 || (!m_saved.isEmpty() && m_saved.last().depth == m_overflow) ||
            m_saved.size() >= kMaxDepth)
            return;
        m_saved.append(SavedState{m_overflow, state()});
    }

    void controlWord()
    {
        if (m_pos >= m_in.size())
            return; // a lone backslash at the end
        const char first = m_in.at(m_pos);
        if (!isLetter(first)) {
            ++m_pos;
            controlSymbol(first);
            return;
        }
        const qsizetype start = m_pos;
        // At most 32 letters are kept, so a long run of letters cannot make a huge word. The loop
        // below still consumes the rest, which would otherwise show up as text.
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)))
            ++m_pos; // an over-long word is read over whole
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        // A minus sign is taken only when a digit follows. In "\par-" it stays in the input and
        // becomes text.
        if (m_pos < m_in.size() && m_in.at(m_pos) == '-' && m_pos + 1 < m_in.size() &&
            isDigit(m_in.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && isDigit(m_in.at(m_pos))) {
            hasParam = true;
            // Digits past what an int holds are read over; the value stops growing.
            if (param < 100000000000LL)
                param = param * 10 + (m_in.at(m_pos) - '0');
            ++m_pos;
        }
        // A word whose digits run into the end of the input was cut short.
        const bool cutShort = hasParam && m_pos >= m_in.size();
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos; // the delimiting space belongs to the word
        if (negative)
            param = -param;
        // The lower bound is the negative of the upper one, so a value can be negated without
        // overflow.
        const int value = int(qBound<qint64>(-2147483647LL, param, 2147483647LL));

        if (word == "bin") {
            // Raw binary data follows; never text.
            const qsizetype length = hasParam && value > 0 ? value : 0;
            // The data may hold braces and backslashes, so it is jumped over before anything can
            // parse it. A length beyond the input stops at its end, and a missing or negative one
            // jumps over nothing.
            m_pos = qMin(m_in.size(), m_pos + length);
            skipOne();
            return;
        }
        // A control word among the characters to skip is dropped whole and has no effect. This has
        // to be asked after its number and delimiting space were read, or they would be left
        // behind as text.
        if (skipOne())
            return;
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (word == "u" && cutShort)
            return; // its number is incomplete: no character
        // Must come before applyWord, which changes the state in place.
        keepStateOfGroup();
        applyWord(word, hasParam, value, groupStart);
    }

    void controlSymbol(char c)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // "\'e9" gives 14 * 16 + 9 = 233. The loop stops at the first character that is no hex
            // digit and leaves it in the input.
            while (digits < 2 && m_pos < m_in.size() && hexValue(m_in.at(m_pos)) >= 0) {
                value = value * 16 + hexValue(m_in.at(m_pos));
                ++m_pos;
                ++digits;
            }
            // One digit is an escape cut short: no byte, rather than a control character.
            if (skipOne() || digits < 2)
                return;
            byte(char(value));
            return;
        }
        if (c == '*') {
            // m_groupStart stays set after "\*", so the word that follows still counts as the
            // first of its group. That word may then replace Skip with a destination this reader
            // does know, as \fonttbl or \listtext do.
            keepStateOfGroup();
            state().starred = true;
            if (m_groupStart && state().destination != Destination::Skip) {
                // An optional destination this reader does not know: its text is not shown.
                flushBytes();
                state().destination = Destination::Skip;
            }
            return;
        }
        m_groupStart = false;
        if (skipOne())
            return;
        switch (c) {
        // Escaped braces and backslashes go the way of ordinary bytes, so they keep their place
        // among the bytes waiting to be decoded.
        case '\\':
        case '{':
        case '}':
            byte(c);
            break;
        case '~':
            character(QChar(0x00A0));
            break;
        case '-':
            character(QChar(0x00AD));
            break;
        case '_':
            character(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            paragraph();
            break;
        case '\t':
            character(QChar(u'\t'));
            break;
        default:
            break; // \| \: and unknown symbols
        }
    }

    void applyWord(const QByteArray &w, bool hasParam, int value, bool groupStart)
    {
        // The reference stays valid throughout, as nothing called from here adds or removes a
        // state. Destinations are settled first, then the words of the two tables, and only a
        // destination that bears text gets to the rest.
        State &s = state();
        const bool on = !hasParam || value != 0;

        // Destinations.
        if (w == "fonttbl") {
            flushBytes();
            s.destination = Destination::FontTable;
            return;
        }
        if (w == "colortbl") {
            flushBytes();
            s.destination = Destination::ColorTable;
            m_colorPending = false;
            return;
        }
        // Inner groups copy Skip when they open, and the closing brace of this group ends it.
        if (skippedDestinations().contains(w) && (groupStart || s.starred)) {
            flushBytes();
            s.destination = Destination::Skip;
            return;
        }
        // A note or a list item's label in the text: "\*" may have marked the group as one
        // this reader skips; what it holds is text all the same.
        if ((w == "footnote" || w == "listtext" || w == "pntext") && (groupStart || s.starred)) {
            flushBytes();
            // The group's own destination may already be Skip because of "\*", so the enclosing
            // state decides. Past the depth bound there is no enclosing state to ask, and the
            // shared one is taken as it is.
            const Destination outer = m_states.size() >= 2 && m_overflow == 0
                                          ? m_states.at(m_states.size() - 2).destination
                                          : s.destination;
            // A footnote inside a note or a label, and a label inside a label or a skipped group,
            // are left out.
            if (outer == Destination::Text)
                s.destination = w == "footnote" ? Destination::Note : Destination::Label;
            else if (outer == Destination::Note && w != "footnote")
                s.destination = Destination::Note; // a list inside a note: its label is the note's text
            else
                s.destination = Destination::Skip;
            return;
        }

        if (s.destination == Destination::FontTable) {
            // An \f number starts the next entry, so the one before it is stored first; this also
            // handles tables that write their entries without groups.
            if (w == "f" && hasParam) {
                endFontEntry();
                m_fontIndex = value;
            } else if (w == "fcharset" && hasParam) {
                m_fontCharset = value;
            } else if (w == "cpg" && hasParam) {
                m_fontCodePage = value;
            }
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Out-of-range components are clamped to a byte, so that they cannot spill into a
            // neighbouring one when byte() packs the colour.
            const int component = qBound(0, value, 255);
            if (w == "red")
                m_red = component, m_colorPending = true;
            else if (w == "green")
                m_green = component, m_colorPending = true;
            else if (w == "blue")
                m_blue = component, m_colorPending = true;
            return;
        }
        if (s.destination == Destination::Skip)
            return;

        // Document-wide settings.
        if (w == "ansicpg" && hasParam) {
            flushBytes();
            m_documentPage = value;
        } else if (w == "mac") {
            flushBytes();
            m_documentPage = 10000;
        } else if (w == "pc") {
            flushBytes();
            m_documentPage = 437;
        } else if (w == "pca") {
            flushBytes();
            m_documentPage = 850;
        } else if (w == "deff" && hasParam) {
            m_defaultFont = value;
        }
        // Special characters.
        else if (w == "par" || w == "sect" || w == "page" || w == "row" || w == "cell" || w == "nestcell") {
            // A table's cells are paragraphs of their own, row by row.
            paragraph();
        } else if (w == "line") {
            character(QChar(QChar::LineSeparator));
        } else if (w == "tab") {
            character(QChar(u'\t'));
        } else if (w == "chftn") {
            // The automatic number of a note: counted at its mark in the text, repeated in
            // the note itself.
            if (s.destination == Destination::Text && !s.hidden)
                ++m_notesMarked;
            append(QStringLiteral("[%1]").arg(qMax(1, m_notesMarked)));
        } else if (w == "u" && hasParam) {
            const int code = value < 0 ? value + 65536 : value;
            if (code >= 0 && code <= 0xFFFF)
                character(QChar(char16_t(code)));
            m_skipLeft = qBound(0, s.unicodeSkip, 16);
        } else if (w == "uc" && hasParam) {
            s.unicodeSkip = qBound(0, value, 16);
        } else if (w == "bullet") {
            character(QChar(0x2022));
        } else if (w == "endash") {
            character(QChar(0x2013));
        } else if (w == "emdash") {
            character(QChar(0x2014));
        } else if (w == "lquote") {
            character(QChar(0x2018));
        } else if (w == "rquote") {
            character(QChar(0x2019));
        } else if (w == "ldblquote") {
            character(QChar(0x201C));
        } else if (w == "rdblquote") {
            character(QChar(0x201D));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            character(QChar(u' '));
        }
        // Character formatting.
        else if (w == "plain") {
            // Decodes the waiting bytes while the old formatting is still in force; the cases
            // below do so for the same reason.
            flushBytes();
            s.chars = plainChars();
            s.hidden = false;
            s.font = -1;
        } else if (w == "v") {
            flushBytes();
            s.hidden = on;
        } else if (w == "b") {
            flushBytes();
            s.chars.bold = on;
        } else if (w == "i") {
            flushBytes();
            s.chars.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "uldash" || w == "ulw" || w == "ulth" ||
                   w == "ulwave" || w == "uldashd" || w == "uldashdd" || w == "ulhair") {
            flushBytes();
            s.chars.underline = on;
        } else if (w == "ulnone") {
            flushBytes();
            s.chars.underline = false;
        } else if (w == "strike" || w == "striked") {
            flushBytes();
            s.chars.strike = on;
        } else if (w == "fs") {
            flushBytes();
            // Without a usable number the size falls back to 24 half-points, which is 12 points.
            s.chars.halfPoints = hasParam && value > 0 ? qMin(value, 3276) : 24;
        } else if (w == "f" && hasParam) {
            flushBytes();
            s.chars.family = m_fonts.value(value);
            s.font = value;
        } else if (w == "cf" && hasParam) {
            flushBytes();
            s.chars.foreground = color(value);
        } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
            flushBytes();
            s.chars.background = hasParam ? color(value) : std::nullopt;
        }
        // Paragraph formatting.
        else if (w == "pard") {
            flushBytes();
            s.para = ParaFormat{};
        } else if (w == "ql") {
            // Alignment, indents and spacing need no flush: a paragraph takes its format when it
            // ends, not as its text arrives.
            s.para.align = Align::Left;
        } else if (w == "qc") {
            s.para.align = Align::Center;
        } else if (w == "qr") {
            s.para.align = Align::Right;
        } else if (w == "qj") {
            s.para.align = Align::Justify;
        } else if (w == "li") {
            s.para.leftTwips = twips(value);
        } else if (w == "ri") {
            s.para.rightTwips = twips(value);
        } else if (w == "fi") {
            s.para.firstLineTwips = twips(value);
        } else if (w == "sb") {
            // Indents may be negative, spacing may not.
            s.para.spaceBeforeTwips = qMax(0, twips(value));
        } else if (w == "sa") {
            s.para.spaceAfterTwips = qMax(0, twips(value));
        }
        // Everything else is ignored, never shown.
    }

    static int twips(int value)
    {
        // 22 inches either way is more than any page holds.
        return qBound(-31680, value, 31680);
    }

    CharFormat plainChars() const
    {
        CharFormat chars;
        // The name is empty while the font table has not been read; endFontEntry fills it in when
        // the default font turns up.
        chars.family = m_fonts.value(m_defaultFont);
        return chars;
    }

    std::optional<quint32> color(int index) const
    {
        // An index is a position in the table, whose first entry is number 0. In
        // ";\red255\green0\blue0;" the first semicolon adds an entry without a colour and the
        // second adds 0xFF0000 as number 1.
        if (index <= 0 || index >= m_colors.size())
            return std::nullopt; // 0 and unknown entries are the automatic colour
        return m_colors.at(index);
    }

    // A byte of text: kept until the next non-byte, so multi-byte code pages decode whole.
    void byte(char c)
    {
        switch (state().destination) {
        case Destination::Text:
        case Destination::Label:
        case Destination::Note:
            if (!state().hidden)
                m_bytes.append(c);
            break;
        case Destination::FontTable:
            // A semicolon ends a font's name. The entry number is -1 after that, so the closing
            // brace that usually follows stores nothing a second time.
            if (c == ';')
                endFontEntry();
            else
                m_fontName.append(c);
            break;
        case Destination::ColorTable:
            if (c == ';') {
                // An entry in which no component was named is kept as one without a colour, so
                // that the numbers of later entries stay right.
                m_colors.append(m_colorPending
                                    ? std::optional<quint32>(quint32((m_red << 16) | (m_green << 8) | m_blue))
                                    : std::nullopt);
                m_red = m_green = m_blue = 0;
                m_colorPending = false;
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void endFontEntry()
    {
        // Without a number there is nothing to file the name under; the fields below are reset all
        // the same, so that no leftovers reach the next entry.
        if (m_fontIndex >= 0) {
            // An explicit \cpg wins over the character set. If neither gives a page, the name is
            // read in the document's page and no page is recorded for the font.
            const int page = m_fontCodePage > 0 ? m_fontCodePage : charsetPage(m_fontCharset);
            const QString name = m_pages.decode(page > 0 ? page : m_documentPage, m_fontName).trimmed();
            // The first entry for a number wins; a repeated one is ignored along with its page.
            if (!name.isEmpty() && !m_fonts.contains(m_fontIndex)) {
                m_fonts.insert(m_fontIndex, name);
                if (page > 0)
                    m_fontPages.insert(m_fontIndex, page);
                // Text before the table was read with the default font unnamed.
                if (m_fontIndex == m_defaultFont) {
                    for (State &s : m_states) {
                        if (s.chars.family.isEmpty())
                            s.chars.family = name;
                    }
                }
            }
        }
        m_fontIndex = -1;
        m_fontCharset = 0;
        m_fontCodePage = 0;
        m_fontName.clear();
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        // The two bytes of "\'82\'a0" in page 932 are one character and decode rightly only when
        // they are handed over together. The buffer is emptied before the text is passed on.
        const QByteArray bytes = std::exchange(m_bytes, {});
        // Bytes are in the code page of their font's character set, else in the document's.
        const int font = state().font >= 0 ? state().font : m_defaultFont;
        // m_fontPages lists only fonts with a page of their own; for others the lookup gives the
        // document's page.
        append(m_pages.decode(m_fontPages.value(font, m_documentPage), bytes));
    }

    void character(QChar c)
    {
        if (!bearsText(state().destination) || state().hidden)
            return;
        // Bytes read earlier must be placed before this character, or the text would come out in
        // the wrong order.
        flushBytes();
        append(QString(c));
    }

    void append(const QString &text)
    {
        if (text.isEmpty() || m_done || !bearsText(state().destination) || state().hidden)
            return;
        // Reaching the bound is not a cut in itself. Only text that arrives after it marks the
        // document as cut, so one that ends exactly at the bound counts as whole.
        if (m_full) {
            // More text than the paragraphs allowed: the document is cut here.
            m_doc.cut = true;
            m_done = true;
            return;
        }
        // A label is kept beside the runs without formatting. It opens the paragraph if nothing
        // has yet, as it usually comes before the paragraph's text.
        if (state().destination == Destination::Label) {
            current().label += text;
            return;
        }
        Paragraph &p = state().destination == Destination::Note ? currentNote() : current();
        const CharFormat &chars = state().chars;
        // Text in the same format extends the last run, so groups and flushes that change nothing
        // do not split the paragraph into pieces.
        if (!p.runs.isEmpty() && p.runs.last().format == chars)
            p.runs.last().text += text;
        else
            p.runs.append(Run{text, chars});
    }

    Paragraph &current()
    {
        // A paragraph is added only when something needs it, so a document that ends with \par
        // gets no empty one after it.
        if (!m_open) {
            m_doc.paragraphs.append(Paragraph{});
            m_open = true;
        }
        return m_doc.paragraphs.last();
    }

    Paragraph &currentNote()
    {
        if (!m_noteOpen) {
            m_doc.notes.append(Paragraph{});
            m_noteOpen = true;
        }
        return m_doc.notes.last();
    }

    void paragraph()
    {
        // Each \par inside a note closes one entry in the list of notes, so a note of two
        // paragraphs takes two.
        if (state().destination == Destination::Note) {
            flushBytes();
            endNote();
            return;
        }
        // A break inside a label or a skipped group must not split the paragraph around it.
        if (state().destination != Destination::Text)
            return;
        flushBytes();
        endParagraph(false);
    }

    void endNote()
    {
        // A note that ends with \par has nothing open when its group closes, and adds no empty
        // entry.
        if (!m_noteOpen)
            return;
        m_doc.notes.last().format = state().para;
        m_noteOpen = false;
        // Notes and paragraphs share one bound.
        if (m_doc.paragraphs.size() + m_doc.notes.size() >= kMaxParagraphs)
            m_full = true;
    }

    // Closes the paragraph with the formatting in force at its end. At the end of the document
    // an empty last paragraph is not one.
    void endParagraph(bool atEnd)
    {
        flushBytes();
        // Tested after the flush, since the waiting bytes may themselves open the paragraph.
        if (atEnd && !m_open)
            return;
        if (m_full) {
            m_doc.cut = true;
            m_done = true;
            return;
        }
        // Opens a paragraph when none is, so two \par in a row keep the empty paragraph between
        // them.
        Paragraph &p = current();
        p.format = state().para;
        m_open = false;
        if (m_doc.paragraphs.size() + m_doc.notes.size() >= kMaxParagraphs)
            m_full = true;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const QByteArray m_in;
    qsizetype m_pos = 0;
    bool m_done = false;
    bool m_full = false; // kMaxParagraphs read
    QList<State> m_states;
    int m_overflow = 0; // groups open past the depth bound
    QList<SavedState> m_saved;
    // True from an opening brace until the first content or control word, with line breaks and
    // "\*" in between allowed. It tells a word that names the group's destination from the same
    // word further in.
    bool m_groupStart = false;
    int m_skipLeft = 0;
    CodePages m_pages;
    int m_documentPage = 1252;
    QByteArray m_bytes;
    Document m_doc;
    bool m_open = false;
    bool m_noteOpen = false;
    int m_notesMarked = 0;

    QHash<int, QString> m_fonts;
    int m_defaultFont = 0;
    int m_fontIndex = -1;
    int m_fontCharset = 0;
    int m_fontCodePage = 0;
    QByteArray m_fontName;
    QHash<int, int> m_fontPages;

    QList<std::optional<quint32>> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorPending = false;
};

} // namespace

QString Paragraph::text() const
{
    // Takes the runs alone; the label of a list item is not among them.
    QString text;
    for (const Run &run : runs)
        text += run.text;
    return text;
}

QString Document::plainText() const
{
    // One line per paragraph with no break after the last, and an empty paragraph gives an empty
    // line. Notes are left out, and a \line inside a paragraph stays a line separator character,
    // not a newline.
    QStringList lines;
    for (const Paragraph &p : paragraphs)
        lines << p.text();
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Where "{\rtf" begins after a UTF-8 byte-order mark and blanks; -1 when it does not.
qsizetype documentStart(const QByteArray &bytes)
{
    // The blanks are skipped after the mark only; blanks in front of the mark make the input count
    // as something else.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() &&
           (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    // Matching the prefix alone accepts whatever version digit follows. Empty or all-blank input
    // leaves nothing to match and gives -1.
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf") ? i : -1;
}

} // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    return documentStart(bytes) >= 0;
}

std::optional<Document> read(const QByteArray &bytes)
{
    const qsizetype start = documentStart(bytes);
    // The opening is the one thing that is refused. Past it, broken input gives a document with
    // what could be read, perhaps with no paragraphs at all.
    if (start < 0)
        return std::nullopt;
    return Parser(bytes, start).run();
}

} // namespace sorvane::text::rtf
