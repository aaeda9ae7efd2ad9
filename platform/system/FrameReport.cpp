/*
 * Gathers what a frame draws as JSON text and writes it to a report file, with an optional log
 * line of costs for each ended frame. The add calls append items and pixel counts until endFrame
 * wraps the items into the frame's content and passes it to takeFrame, which numbers the frame.
 * From there writePending decides whether the content is due, and writeDocument replaces the file.
 * repeatFrame joins the same path at takeFrame with the content that leaves out moving decoration.
 * Draws must be counted before endFrame, which logs the counters and resets them.
 */
#include "platform/system/FrameReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace platform {

namespace {

// Fractions to a hundredth of a pixel, without trailing zeros.
void appendReportNumber(std::string& out, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string_view shown(text);
    // 12.50 becomes 12.5, and 3.00 loses its zeros and then its dot to give 3. The loop stops at
    // the dot at the latest, so 100.00 keeps the zeros of its whole part.
    if (shown.find('.') != std::string_view::npos) {
        while (shown.back() == '0')
            shown.remove_suffix(1);
        if (shown.back() == '.')
            shown.remove_suffix(1);
    }
    // A value such as -0.001 prints as -0.00 and arrives here as -0; without this, a box could
    // differ from an equal-looking one by its sign alone.
    if (shown == "-0")
        shown = "0";
    out += shown;
}

void appendReportBox(std::string& out, const ReportBox& box)
{
    out += '[';
    appendReportNumber(out, box.x);
    out += ", ";
    appendReportNumber(out, box.y);
    out += ", ";
    appendReportNumber(out, box.width);
    out += ", ";
    appendReportNumber(out, box.height);
    out += ']';
}

// The length of the well-formed UTF-8 sequence at the start of bytes; 0 when
// it is not one.
size_t reportSequenceLength(std::string_view bytes)
{
    // Reads the first byte unchecked, so bytes must not be empty.
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t length = 0;
    std::uint32_t code = 0;
    // C0 and C1 could begin only overlong forms, and leads above F4 only codes past 10FFFF.
    // Starting at C2 also means that a two-byte code needs no overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
    }
    // E0 80 AF would give 0x2F, which has a shorter form, so it is refused as overlong.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// A JSON string; bytes that are not UTF-8 (a game's texts may be in a code
// page) become U+FFFD so that the document stays readable.
void appendReportString(std::string& out, std::string_view text)
{
    out += '"';
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        // A byte that starts no valid sequence is replaced alone and reading goes on at the next
        // one, so three stray bytes give three U+FFFD and a valid character after them survives.
        size_t taken = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const size_t length = reportSequenceLength(text)) {
            out += text.substr(0, length);
            taken = length;
        } else {
            out += "\xEF\xBF\xBD";
        }
        text.remove_prefix(taken);
    }
    out += '"';
}

void appendReportItem(std::string& list, const std::string& item)
{
    if (!list.empty())
        list += ",\n    ";
    list += item;
}

bool replaceReportFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed on every path, and its result counts because
    // buffered bytes may fail to reach the disk only then. The rename happens only after a
    // complete write, so a failure leaves the former report in place.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The area of the part of a triangle inside an upright box: the triangle
// cut by each of the box's sides in turn (at most seven corners remain).
double triangleAreaInside(const float (&corners)[6], const ReportBox& box)
{
    struct Point {
        double x, y;
    };
    Point shape[8] = {{corners[0], corners[1]}, {corners[2], corners[3]}, {corners[4], corners[5]}};
    int count = 3;
    const double left = box.x, top = box.y, right = box.x + box.width, bottom = box.y + box.height;
    // Each side as the distance of a point inside it: positive inside.
    const auto cut = [&](auto inside) {
        Point kept[8];
        int keptCount = 0;
        for (int i = 0; i < count; ++i) {
            const Point a = shape[i], b = shape[(i + 1) % count];
            const double da = inside(a), db = inside(b);
            if (da >= 0)
                kept[keptCount++] = a;
            // The edge crosses the side, so the crossing point becomes a corner. With da = 3 and
            // db = -1, t is 0.75, three quarters of the way from a to b. The signs differ, so the
            // divisor cannot be zero.
            if ((da >= 0) != (db >= 0)) {
                const double t = da / (da - db);
                kept[keptCount++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            }
        }
        std::copy(kept, kept + keptCount, shape);
        count = keptCount;
    };
    cut([&](Point p) { return p.x - left; });
    cut([&](Point p) { return right - p.x; });
    cut([&](Point p) { return p.y - top; });
    cut([&](Point p) { return bottom - p.y; });
    // The shoelace sum gives twice the area, with a sign that depends on the corners' direction,
    // hence fabs. Corners (0,0), (4,0), (0,3) sum to 12, an area of 6; a shape cut away entirely
    // gives 0.
    double twice = 0.0;
    for (int i = 0; i < count; ++i) {
        const Point a = shape[i], b = shape[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

std::int64_t microseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace

FrameReport::FrameReport(std::string path, std::string game, const std::string& framesPath)
    : m_path(std::move(path)), m_game(std::move(game))
{
    if (framesPath.empty())
        return;
    m_frames.reset(std::fopen(framesPath.c_str(), "w"));
    if (!m_frames) {
        std::fprintf(stderr, "Cannot write the frame log %s\n", framesPath.c_str());
        return;
    }
    // A line a frame, whole in the file as soon as the frame ends: the
    // benchmark reads it while the game runs and ends the game by a signal.
    std::setvbuf(m_frames.get(), nullptr, _IOLBF, 256);
}

FrameReport* FrameReport::fromEnvironment()
{
    // The environment is read once, on the first call; later changes to the variables have no
    // effect, and a null result stays null.
    static const std::unique_ptr<FrameReport> report = []() -> std::unique_ptr<FrameReport> {
        const char* path = std::getenv("QM_GALLERY_REPORT");
        if (!path || !*path)
            return nullptr;
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        const char* frames = std::getenv("QM_FRAME_LOG");
        return std::make_unique<FrameReport>(path, program.filename().string(), frames ? frames : "");
    }();
    return report.get();
}

void FrameReport::beginItem(std::string_view kind)
{
    // The object is left open: callers append further fields, each with its leading comma, and
    // endItem adds the closing brace.
    m_item = "{\"kind\": ";
    appendReportString(m_item, kind);
}

void FrameReport::endItem(bool still)
{
    m_item += '}';
    appendReportItem(m_items, m_item);
    if (still)
        appendReportItem(m_stillItems, m_item);
}

void FrameReport::addText(std::string_view text, const std::string* key, bool missing, const ReportBox& box,
                          const ReportBox& clip, const ReportColor* colour)
{
    beginItem("text");
    m_item += ", \"text\": ";
    appendReportString(m_item, text);
    m_item += ", \"key\": ";
    if (key)
        appendReportString(m_item, *key);
    else
        m_item += "null";
    m_item += missing ? ", \"missing\": true" : ", \"missing\": false";
    m_item += ", \"box\": ";
    appendReportBox(m_item, box);
    m_item += ", \"clip\": ";
    appendReportBox(m_item, clip);
    m_item += ", \"color\": ";
    if (colour) {
        m_item += '[' + std::to_string(colour->red) + ", " + std::to_string(colour->green) + ", " +
                   std::to_string(colour->blue) + ", " + std::to_string(colour->alpha) + ']';
    } else {
        m_item += "null";
    }
    endItem(true);
}

void FrameReport::addUi(std::string_view name, const ReportBox& box)
{
    beginItem("ui");
    m_item += ", \"name\": ";
    appendReportString(m_item, name);
    m_item += ", \"box\": ";
    appendReportBox(m_item, box);
    endItem(true);
}

void FrameReport::addDecoration(const void* id, std::string_view name, const ReportBox& box, bool animating)
{
    // The box is recorded before any return, even for decoration that is not reported, since the
    // next frame compares against it.
    m_boxes[id] = box;
    if (!animating) {
        // An id that the frame before did not have counts as still, because there is no box to
        // compare with.
        const auto before = m_previousBoxes.find(id);
        if (before == m_previousBoxes.end() || before->second == box)
            return;
    }
    beginItem("moving");
    m_item += ", \"name\": ";
    appendReportString(m_item, name);
    m_item += ", \"box\": ";
    appendReportBox(m_item, box);
    endItem(false);
}

void FrameReport::addTriangle(const float (&corners)[6], const ReportBox& target)
{
    m_drawnPixels += triangleAreaInside(corners, target);
}

void FrameReport::logFrame(int screenPixels)
{
    if (m_frames) {
        // A negative share means that none was set, and the whole screen counts; a share of 0.25
        // of 1000 pixels logs 250.
        const double redrawn = m_redrawnShare < 0.0 ? screenPixels : m_redrawnShare * screenPixels;
        std::fprintf(m_frames.get(), "%llu %lld %lld %.0f %d %.0f\n", static_cast<unsigned long long>(m_frame),
                     static_cast<long long>(microseconds(CLOCK_MONOTONIC)),
                     static_cast<long long>(microseconds(CLOCK_PROCESS_CPUTIME_ID)), m_drawnPixels, screenPixels,
                     redrawn);
    }
    // Reset even without a log, so that the next frame starts its own count.
    m_drawnPixels = 0.0;
    m_redrawnShare = -1.0;
}

bool FrameReport::endFrame(int screenWidth, int screenHeight, const ReportBox& view, std::uint64_t nowMs)
{
    // The content is the inside of the document's object; writeDocument adds the braces, the game
    // and the frame number. The number stays out of it, or every frame would compare as changed.
    std::string head = "\"screen\": [" + std::to_string(screenWidth) + ", " + std::to_string(screenHeight) +
                       "],\n  \"view\": ";
    appendReportBox(head, view);
    head += ",\n  \"items\": [";
    auto contentOf = [&head](const std::string& items) {
        return head + (items.empty() ? std::string() : "\n    " + items + "\n  ") + ']';
    };
    // Both contents share one head, so when nothing moves they are equal and a repeated frame
    // causes no new write.
    m_stillContent = contentOf(m_stillItems);
    std::string content = contentOf(m_items);
    m_items.clear();
    m_stillItems.clear();
    // This frame's boxes become the ones to compare with, and older ones are dropped: an id that
    // skips a frame starts afresh.
    m_previousBoxes.swap(m_boxes);
    m_boxes.clear();
    // takeFrame comes before logFrame because it advances m_frame, the number that the log line
    // carries.
    const bool taken = takeFrame(std::move(content), nowMs);
    logFrame(screenWidth * screenHeight);
    return taken;
}

bool FrameReport::repeatFrame(std::uint64_t nowMs)
{
    // No frame has ended yet, so there is nothing to repeat or count.
    if (m_stillContent.empty())
        return writePending(nowMs);
    return takeFrame(m_stillContent, nowMs);
}

bool FrameReport::takeFrame(std::string content, std::uint64_t nowMs)
{
    ++m_frame;
    if (content != m_content) {
        m_content = std::move(content);
        // Remembers the frame in which this content first appeared: content new in frame 5 and
        // unchanged until frame 9 is written with number 5.
        m_contentFrame = m_frame;
    }
    return writePending(nowMs);
}

bool FrameReport::writePending(std::uint64_t nowMs)
{
    // Content that changes and returns to what was last written, all within the gap, needs no
    // write.
    if (m_content.empty() || (m_written && m_content == m_writtenContent))
        return false;
    // The first document does not wait. After a write at 1000 ms, a call at 1050 is held back and
    // one at 1100 writes; only the latest content is kept meanwhile, so those in between are
    // skipped.
    if (m_written && nowMs - m_lastWriteMs < kMinimumGapMs)
        return false;
    return writeDocument(nowMs);
}

bool FrameReport::writeDocument(std::uint64_t nowMs)
{
    std::string document = "{\"game\": ";
    appendReportString(document, m_game);
    document += ", \"frame\": " + std::to_string(m_contentFrame) + ",\n  " + m_content + "}\n";
    // A failed write is tried again with the next frame.
    if (!replaceReportFile(m_path, document))
        return false;
    m_writtenContent = m_content;
    m_lastWriteMs = nowMs;
    m_written = true;
    return true;
}

} // namespace platform
