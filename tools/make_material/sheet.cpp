/*
 * Lays every picture out on one large sheet for viewing. contact_sheet first finds a spot for each
 * picture from the size box_of reports, then creates the sheet at the height this needs, and only
 * then has place paint them. box_of and place repeat the same arithmetic for labels, gaps and cell
 * numbers, so a change to one must be made in the other.
 */
#include "tools/make_material/sheet.h"

#include <algorithm>
#include <string>

#include "tools/make_material/font.h"

namespace mm {

namespace {

constexpr int Zoom = 2;
constexpr int Gap = 6;       // between cells
constexpr int Margin = 20;   // between pictures
constexpr int Label = 22;    // the file name above a picture
constexpr int Index = 12;    // the cell number under a cell
constexpr int SheetWidth = 2 * 640 * Zoom + 3 * Margin;

const Colour Backdrop = rgb(44, 48, 58);

struct Box {
    int w, h;
};

Box box_of(const PictureSpec& s) {
    const bool cut = s.columns * s.rows > 1;
    // Two 80 x 80 cells side by side need 2 * 160 + 6 = 326 by 22 + 160 + 12 = 194 pixels. A
    // single cell gets no number and no room for one.
    return {s.columns * s.cell_w * Zoom + (s.columns - 1) * Gap,
            Label + s.rows * (s.cell_h * Zoom + (cut ? Index : 0)) + (s.rows - 1) * Gap};
}

void place(Image& sheet, const PictureSpec& s, const Image& picture, int x0, int y0) {
    draw_text(sheet, s.name, x0, y0 + 2, 2, rgb(240, 240, 240));
    const bool cut = s.columns * s.rows > 1;
    for (int row = 0; row < s.rows; ++row)
        for (int col = 0; col < s.columns; ++col) {
            int cx = x0 + col * (s.cell_w * Zoom + Gap);
            int cy = y0 + Label + row * (s.cell_h * Zoom + (cut ? Index : 0) + Gap);
            for (int y = 0; y < s.cell_h * Zoom; ++y)
                for (int x = 0; x < s.cell_w * Zoom; ++x) {
                    Colour c = picture.get(col * s.cell_w + x / Zoom, row * s.cell_h + y / Zoom);
                    if (c == Clear) c = ((x / 8 + y / 8) % 2) ? rgb(150, 150, 160) : rgb(200, 200, 210);
                    sheet.set(cx + x, cy + y, c);
                }
            if (cut) draw_text(sheet, std::to_string(row * s.columns + col), cx, cy + s.cell_h * Zoom + 3, 1, rgb(190, 200, 120));
        }
}

}  // namespace

Image contact_sheet(const std::vector<PictureSpec>& specs, const std::vector<Image>& pictures) {
    // Skyline packing, in catalogue order: each picture goes where it sits highest, leftmost first.
    struct Spot {
        int x, y;
    };
    std::vector<Spot> spots;
    std::vector<int> skyline(SheetWidth, Margin);
    int bottom = 0;
    for (const PictureSpec& s : specs) {
        Box b = box_of(s);
        // A long name may be wider than its picture; taking the larger keeps labels apart.
        const int w = std::max(b.w, text_width(s.name, 2)) + Margin;
        Spot best{Margin, 1 << 30};
        for (int x = Margin; x + w <= SheetWidth; x += 10) {
            // The picture must clear the lowest-reaching column beneath its whole width. The
            // strict comparison below keeps the leftmost of equal spots.
            int y = *std::max_element(skyline.begin() + x, skyline.begin() + x + w);
            if (y < best.y) best = {x, y};
        }
        std::fill(skyline.begin() + best.x, skyline.begin() + best.x + w, best.y + b.h + Margin);
        bottom = std::max(bottom, best.y + b.h + Margin);
        spots.push_back(best);
    }
    Image sheet(SheetWidth, bottom, Backdrop);
    // The two lists are matched by index, so they must have the same order and length.
    for (size_t i = 0; i < specs.size(); ++i) place(sheet, specs[i], pictures[i], spots[i].x, spots[i].y);
    return sheet;
}

}  // namespace mm
