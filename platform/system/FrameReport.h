#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// A rectangle in the game's picture (or, for the view, in the window), in
// pixels that may be fractional after a transform.
struct ReportBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ReportBox&) const = default;
};

// Colour components 0 .. 255.
struct ReportColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
};

// What a game drew in its latest frame, written for the gallery's checks as
// a small JSON document: the texts with their boxes, clips, colours and the
// keys they came from, the buttons and dialog panels, and the decoration
// that moves. An engine collects the items in drawing order while it draws,
// then ends the frame after presenting it; the document replaces the file
// atomically (FILE.tmp, then a rename), at most once per kMinimumGapMs and
// only when the content changed since the last one written.
//
// Engines ask for the process's report with fromEnvironment(): null, and so
// no work at all, unless QM_GALLERY_REPORT names a file. Single thread: the
// one that draws.
//
// The report also counts what a frame costs, for the games' benchmark
// (bench/games): the pixels the engines' draws cover, and, when
// QM_FRAME_LOG names a file, one line per ended frame in it:
//   FRAME MONOTONIC_US PROCESS_CPU_US DRAWN_PIXELS SCREEN_PIXELS REDRAWN_PIXELS
// with the monotonic clock and the CPU time of every thread of the process
// at the frame's end, so that the difference of two lines is the frame's,
// and the pixels of the picture the frame drew anew (the whole screen's
// unless the engine drew only what changed).
class FrameReport {
public:
    static constexpr std::uint64_t kMinimumGapMs = 100;

    // framesPath: the frame log's file; empty for none.
    FrameReport(std::string path, std::string game, const std::string& framesPath = {});

    // The report QM_GALLERY_REPORT asks for, made on the first call and
    // named after the running program (the game); null when the variable
    // is unset or empty.
    static FrameReport* fromEnvironment();

    // key: the key the text was looked up by (null: none); missing: the
    // lookup failed, so what is shown is the raw key. colour: null where
    // the glyphs carry their own colours (a bitmap font's strip).
    void addText(std::string_view text, const std::string* key, bool missing, const ReportBox& box,
                 const ReportBox& clip, const ReportColor* colour);
    // A button or a dialog panel.
    void addUi(std::string_view name, const ReportBox& box);
    // Decoration (a sprite that is neither text nor ui), known across frames
    // by id: reported as moving when it animates, or when its box differs
    // from the box the same id had in the frame before.
    void addDecoration(const void* id, std::string_view name, const ReportBox& box, bool animating);

    // Pixels a draw covered in this frame, inside the target it drew into.
    // Draws over draws count each time: a frame's sum over the pixels of
    // its screen is the overdraw.
    void addDrawn(double pixels) { m_drawnPixels += pixels; }
    // The share of the picture (0 .. 1) this frame drew anew; the whole
    // picture unless set.
    void setRedrawnShare(double share) { m_redrawnShare = share; }
    // A triangle (x, y of each corner) drawn into the box: its area inside.
    void addTriangle(const float (&corners)[6], const ReportBox& target);

    // Ends the frame collected since the last call: screen is the game's
    // picture size, view where that picture lies in the window. Writes the
    // document when it is due; true when it was written.
    bool endFrame(int screenWidth, int screenHeight, const ReportBox& view, std::uint64_t nowMs);
    // Writes a document that endFrame held back for the time gap, once the
    // gap has passed: for engines that stop presenting while nothing changes.
    bool writePending(std::uint64_t nowMs);
    // A frame that shows the latest ended one again, not drawn anew: the
    // same items, nothing moving. Writes it as writePending would.
    bool repeatFrame(std::uint64_t nowMs);

    const std::string& path() const { return m_path; }
    std::uint64_t frame() const { return m_frame; }

private:
    void beginItem(std::string_view kind);
    // Ends the item begun last; one that stays still shows in a repeated
    // frame too.
    void endItem(bool still);
    // Counts a frame of that content and writes it when due.
    bool takeFrame(std::string content, std::uint64_t nowMs);
    bool writeDocument(std::uint64_t nowMs);
    void logFrame(int screenPixels);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string m_path;
    std::string m_game;
    // The items of the frame being collected, as JSON objects joined by
    // commas: all of them, and those that stay still (no moving
    // decoration); the item being built.
    std::string m_items;
    std::string m_stillItems;
    std::string m_item;
    // The content (screen, view and items) of the latest ended frame, of
    // that frame shown again and of the latest written one.
    std::string m_content;
    std::string m_stillContent;
    std::string m_writtenContent;
    std::unordered_map<const void*, ReportBox> m_boxes;
    std::unordered_map<const void*, ReportBox> m_previousBoxes;
    std::uint64_t m_frame = 0;
    std::uint64_t m_contentFrame = 0;
    std::uint64_t m_lastWriteMs = 0;
    bool m_written = false;
    double m_drawnPixels = 0.0;
    double m_redrawnShare = -1.0;
    std::unique_ptr<std::FILE, FileCloser> m_frames;
};

} // namespace platform
