// The PDF module, travo-pdf.so: the only code that needs cairo, fontconfig and FreeType, loaded by
// the program at its first PDF (printer/paper_pdf.cpp) so that no other run loads them.
#include "printer/paper_pdf_module.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "base/code_page_437.hpp"
#include "printer/chart_layout.hpp"

namespace travo {

namespace {

// A sheet in points (1/72 inch).
struct Sheet {
  double width = 0;
  double height = 0;
};

constexpr Sheet a4_sheet{595.276, 841.890};
constexpr Sheet letter_sheet{612.0, 792.0};
// Half an inch all round, inside what any office printer can print.
constexpr double margin = 36.0;
// A report narrower than a screen line is not printed larger than one would be.
constexpr int fewest_places_across = 80;

template <typename T, void (*destroy)(T*)>
struct Destroyer {
  void operator()(T* object) const { destroy(object); }
};
using PatternHandle = std::unique_ptr<FcPattern, Destroyer<FcPattern, FcPatternDestroy>>;
using CharSetHandle = std::unique_ptr<FcCharSet, Destroyer<FcCharSet, FcCharSetDestroy>>;
using FontSetHandle = std::unique_ptr<FcFontSet, Destroyer<FcFontSet, FcFontSetDestroy>>;
using FaceHandle =
    std::unique_ptr<cairo_font_face_t, Destroyer<cairo_font_face_t, cairo_font_face_destroy>>;
using SurfaceHandle =
    std::unique_ptr<cairo_surface_t, Destroyer<cairo_surface_t, cairo_surface_destroy>>;
using ContextHandle = std::unique_ptr<cairo_t, Destroyer<cairo_t, cairo_destroy>>;

// Every character a report can strike: the bytes from the blank up, as the PC draws them.
CharSetHandle code_page_437_characters() {
  CharSetHandle characters(FcCharSetCreate());
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    FcCharSetAddChar(characters.get(), code_point_of_cp437(static_cast<unsigned char>(byte)));
  }
  return characters;
}

// A font the reports can be drawn in, as fontconfig knows it: monospaced (or dual, a font whose
// wide characters are twice the narrow), with every character of code page 437; a font that
// lacks one would leave a gap in some report.
bool fits_the_paper(FcPattern* font, const FcCharSet* needed) {
  int spacing = FC_PROPORTIONAL;
  FcCharSet* has = nullptr;
  if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) != FcResultMatch || spacing < FC_DUAL)
    return false;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch) return false;
  return FcCharSetIsSubset(needed, has) != FcFalse;
}

struct FreeTypeDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using FreeTypeHandle = std::unique_ptr<FT_LibraryRec_, FreeTypeDone>;

// Whether the file holds a font the reports can be drawn in, read by FreeType alone (none of
// fontconfig's configuration is read, which costs more than the drawing of a whole report): a
// glyph for every character of code page 437, each as wide as the narrowest of them or twice
// it, as fontconfig counts a font monospaced or dual.
bool file_fits_the_paper(const std::string& file) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  const FreeTypeHandle done(library);  // and with it the face
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.c_str(), 0, &face) != 0) return false;
  std::vector<FT_Fixed> widths;
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const FT_UInt glyph =
        FT_Get_Char_Index(face, code_point_of_cp437(static_cast<unsigned char>(byte)));
    FT_Fixed width = 0;
    if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &width) != 0) return false;
    widths.push_back(width);
  }
  const FT_Fixed narrowest = *std::min_element(widths.begin(), widths.end());
  return narrowest > 0 && std::all_of(widths.begin(), widths.end(), [&](FT_Fixed width) {
           return width == narrowest || width == 2 * narrowest;
         });
}

// The first such font that fontconfig's whole configuration knows, DejaVu Sans Mono before any
// other. The configuration is read at the first lookup and kept for the rest of the process.
FontFile font_fontconfig_chooses(const FcCharSet* needed) {
  PatternHandle wanted(FcPatternCreate());
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const FontSetHandle candidates(FcFontSort(nullptr, wanted.get(), FcFalse, nullptr, &result));
  if (!candidates) return {};
  for (int i = 0; i < candidates->nfont; ++i) {
    FcPattern* font = candidates->fonts[i];
    FcChar8* file = nullptr;
    int index = 0;
    if (!fits_the_paper(font, needed)) continue;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return FontFile{reinterpret_cast<const char*>(file), index};
  }
  return {};
}

FontFile font_file(const std::vector<std::string>& places_first) {
  for (const std::string& place : places_first) {
    if (file_fits_the_paper(place)) return FontFile{place, 0};
  }
  const CharSetHandle needed = code_page_437_characters();
  return font_fontconfig_chooses(needed.get());
}

// The font's face for cairo, from its file alone: a pattern that names the file is one cairo
// needs no fontconfig to resolve.
FaceHandle face_of(const FontFile& font) {
  const PatternHandle names_the_file(FcPatternCreate());
  FcPatternAddString(names_the_file.get(), FC_FILE,
                     reinterpret_cast<const FcChar8*>(font.path.c_str()));
  FcPatternAddInteger(names_the_file.get(), FC_INDEX, font.index);
  return FaceHandle(cairo_ft_font_face_create_for_pattern(names_the_file.get()));
}

cairo_status_t append_to(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Where the characters go: the pitch across and down, and the font's scale each way. As in a
// printer's condensed print, narrow characters keep the height of the line.
struct Grid {
  double left = 0;
  double top = 0;
  double across = 0;
  double down = 0;
  double width_scale = 0;
  double height_scale = 0;
  double baseline = 0;
};

Grid grid_for(cairo_t* cr, const Sheet& sheet, int places_across) {
  cairo_set_font_size(cr, 1.0);
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  cairo_text_extents_t digit{};
  cairo_text_extents(cr, "0", &digit);
  Grid grid;
  grid.left = margin;
  grid.top = margin;
  grid.across = (sheet.width - 2 * margin) / places_across;
  grid.down = (sheet.height - 2 * margin) / lines_per_page;
  grid.height_scale = grid.down / (font.ascent + font.descent);
  grid.width_scale = std::min(grid.across / digit.x_advance, grid.height_scale);
  grid.baseline = font.ascent * grid.height_scale;
  return grid;
}

// The glyph of each byte in the font, looked up once for the whole document, in the scaled
// font the paper is drawn in at the time.
class Glyphs {
 public:
  void use_font(cairo_scaled_font_t* font) { font_ = font; }

  unsigned long of(unsigned char byte) {
    std::optional<unsigned long>& known = known_[byte];
    if (!known) {
      const std::string character = utf8_of_cp437(byte);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      cairo_scaled_font_text_to_glyphs(font_, 0, 0, character.data(),
                                       static_cast<int>(character.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr);
      known = count > 0 ? glyphs[0].index : 0;
      cairo_glyph_free(glyphs);
    }
    return *known;
  }

 private:
  cairo_scaled_font_t* font_ = nullptr;
  std::array<std::optional<unsigned long>, 256> known_{};
};

// One pass over a line: the k-th byte struck on every place that had that many. The text of
// each glyph goes with it, so that the characters can be found and copied from the PDF.
void strike_layer(cairo_t* cr, Glyphs& glyph_of, const PaperLine& line, std::size_t k, double x0,
                  double y, double across) {
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string text;
  for (std::size_t place = 0; place < line.places.size(); ++place) {
    const std::string& strikes = line.places[place];
    if (strikes.size() <= k || strikes[k] == ' ') continue;
    const auto byte = static_cast<unsigned char>(strikes[k]);
    const std::string character = utf8_of_cp437(byte);
    glyphs.push_back(cairo_glyph_t{glyph_of.of(byte), x0 + static_cast<double>(place) * across, y});
    clusters.push_back(cairo_text_cluster_t{static_cast<int>(character.size()), 1});
    text += character;
  }
  if (glyphs.empty()) return;
  cairo_show_text_glyphs(cr, text.data(), static_cast<int>(text.size()), glyphs.data(),
                         static_cast<int>(glyphs.size()), clusters.data(),
                         static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

std::size_t most_strikes(const PaperLine& line) {
  std::size_t most = 0;
  for (const std::string& strikes : line.places) most = std::max(most, strikes.size());
  return most;
}

// What a viewer shows of the document: its title, and the program and version that made it.
void describe(cairo_surface_t* surface, const std::string& title) {
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "travo " TRAVO_VERSION);
  if (!title.empty())
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

// The paper's pages, each line's strikes in their places.
void draw_paper_pages(cairo_t* cr, Glyphs& glyph_of, const std::vector<PaperPage>& pages,
                      const Grid& grid) {
  cairo_matrix_t scale{};
  cairo_matrix_init_scale(&scale, grid.width_scale, grid.height_scale);
  cairo_set_font_matrix(cr, &scale);
  glyph_of.use_font(cairo_get_scaled_font(cr));
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const PaperPage& page : pages) {
    for (std::size_t n = 0; n < page.lines.size(); ++n) {
      const PaperLine& line = page.lines[n];
      const double y = grid.top + static_cast<double>(n) * grid.down + grid.baseline;
      for (std::size_t k = 0; k < most_strikes(line); ++k) {
        strike_layer(cr, glyph_of, line, k, grid.left, y, grid.across);
      }
    }
    cairo_show_page(cr);
  }
}

// Where a chart goes on its page, in points.
struct ChartBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

// The program's bars dark, HMRC's lighter, as the legend shows them.
constexpr std::array<std::array<double, 3>, 2> bar_colours = {
    {{0.25, 0.25, 0.25}, {0.55, 0.7, 0.9}}};
// The grid behind the bars, at the axis's ticks: light enough not to be taken for a bar.
constexpr double grid_grey = 0.85;
// The sizes of the chart's texts, in points.
constexpr double tick_size = 7;
constexpr double label_size = 8;
// Between one label under the bars and the next, at the least.
constexpr double room_between_labels = 6;

void write_at(cairo_t* cr, double x, double y, double size, const std::string& text) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// How far a text moves the pen across, in that size of the font.
double advance_of(cairo_t* cr, double size, const std::string& text) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents{};
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

double widest_of(cairo_t* cr, double size, const std::vector<std::string>& texts) {
  double widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, advance_of(cr, size, text));
  return widest;
}

void draw_legend(cairo_t* cr, const PairedBarChart& chart, const ChartBox& box) {
  double x = box.left + box.width - 200;
  for (std::size_t s = 0; s < 2; ++s) {
    cairo_set_source_rgb(cr, bar_colours[s][0], bar_colours[s][1], bar_colours[s][2]);
    cairo_rectangle(cr, x, box.top + 3, 9, 9);
    cairo_fill(cr);
    write_at(cr, x + 13, box.top + 11, 9, chart.series_names[s]);
    x += 100;
  }
}

// The value axis: its round figures, and the points of the page that stand for them.
struct ValueAxis {
  std::vector<double> ticks;
  std::vector<std::string> texts;
  double top = 0;
  double per_pound = 0;

  double y_of(double pounds) const { return top + (ticks.back() - pounds) * per_pound; }
};

// From the lowest figure to the highest, each bar standing on zero: the ticks reach both.
std::vector<double> ticks_of(const PairedBarChart& chart) {
  double highest = 0;
  double lowest = 0;
  for (const std::array<double, 2>& pair : chart.values) {
    for (const double figure : pair) {
      if (!std::isfinite(figure)) continue;
      highest = std::max(highest, figure);
      lowest = std::min(lowest, figure);
    }
  }
  return axis_ticks(lowest, highest, chart.figures);
}

// The light lines across the plot at each tick, behind the bars, and each tick's figure beside
// the axis, ending a little short of it.
void draw_ticks(cairo_t* cr, const ChartBox& plot, const ValueAxis& axis) {
  cairo_set_source_rgb(cr, grid_grey, grid_grey, grid_grey);
  cairo_set_line_width(cr, 0.4);
  for (const double tick : axis.ticks) {
    cairo_move_to(cr, plot.left, axis.y_of(tick));
    cairo_line_to(cr, plot.left + plot.width, axis.y_of(tick));
  }
  cairo_stroke(cr);
  for (std::size_t i = 0; i < axis.ticks.size(); ++i) {
    const double width = advance_of(cr, tick_size, axis.texts[i]);
    write_at(cr, plot.left - 4 - width, axis.y_of(axis.ticks[i]) + 2.5, tick_size, axis.texts[i]);
  }
}

void draw_axes(cairo_t* cr, const ChartBox& plot, double zero_y) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, plot.left, plot.top);
  cairo_line_to(cr, plot.left, plot.top + plot.height);
  cairo_move_to(cr, plot.left, zero_y);
  cairo_line_to(cr, plot.left + plot.width, zero_y);
  cairo_stroke(cr);
}

// Each group's two bars about its middle, from zero up or down to its figures.
void draw_bars(cairo_t* cr, const PairedBarChart& chart, const ChartBox& plot,
               const ValueAxis& axis, double group_width) {
  const double bar_width = std::min(group_width * 0.35, 40.0);
  const double zero_y = axis.y_of(0);
  // Each series' bars are one path filled once: a chart of thousands of years is two fills,
  // not thousands, for the PDF surface to keep until its page is shown.
  for (std::size_t s = 0; s < 2; ++s) {
    cairo_set_source_rgb(cr, bar_colours[s][0], bar_colours[s][1], bar_colours[s][2]);
    for (std::size_t g = 0; g < chart.values.size(); ++g) {
      const double middle = plot.left + (static_cast<double>(g) + 0.5) * group_width;
      const double figure = std::isfinite(chart.values[g][s]) ? chart.values[g][s] : 0;
      const double x = middle - bar_width + static_cast<double>(s) * bar_width;
      cairo_rectangle(cr, x, std::min(axis.y_of(figure), zero_y), bar_width,
                      std::abs(figure) * axis.per_pound);
    }
    cairo_fill(cr);
  }
}

// The labels under the groups, centred on each: every one where they fit side by side, else
// only every so many, as few left out as keeps any two from running together.
void draw_labels(cairo_t* cr, const PairedBarChart& chart, const ChartBox& plot,
                 double group_width) {
  const double widest = widest_of(cr, label_size, chart.labels);
  const std::size_t step =
      label_step(chart.labels.size(), widest + room_between_labels, plot.width);
  for (std::size_t g = 0; g < chart.labels.size(); g += step) {
    const double middle = plot.left + (static_cast<double>(g) + 0.5) * group_width;
    const double width = advance_of(cr, label_size, chart.labels[g]);
    write_at(cr, middle - width / 2, plot.top + plot.height + 14, label_size, chart.labels[g]);
  }
}

void draw_chart(cairo_t* cr, const PairedBarChart& chart, const ChartBox& box) {
  write_at(cr, box.left, box.top + 11, 11, chart.title);
  draw_legend(cr, chart, box);
  ValueAxis axis;
  axis.ticks = ticks_of(chart);
  axis.texts = tick_texts(axis.ticks, chart.figures);
  // The figures beside the axis have the room their widest needs.
  const double beside = std::max(widest_of(cr, tick_size, axis.texts) + 8, 40.0);
  const ChartBox plot{box.left + beside, box.top + 28, box.width - beside - 4, box.height - 48};
  axis.top = plot.top;
  axis.per_pound = plot.height / (axis.ticks.back() - axis.ticks.front());
  const std::size_t groups = std::max({chart.labels.size(), chart.values.size(), std::size_t{1}});
  const double group_width = plot.width / static_cast<double>(groups);
  draw_ticks(cr, plot, axis);
  draw_bars(cr, chart, plot, axis, group_width);
  draw_labels(cr, chart, plot, group_width);
  draw_axes(cr, plot, axis.y_of(0));
}

// Three charts to a page, one under another.
void draw_chart_pages(cairo_t* cr, const std::vector<PairedBarChart>& charts, const Sheet& sheet) {
  constexpr std::size_t per_page = 3;
  const double height = (sheet.height - 2 * margin) / static_cast<double>(per_page);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    const double top = margin + static_cast<double>(i % per_page) * height;
    draw_chart(cr, charts[i], ChartBox{margin, top, sheet.width - 2 * margin, height - 18});
    if (i % per_page == per_page - 1 || i + 1 == charts.size()) cairo_show_page(cr);
  }
}

}  // namespace

// A document being drawn: its sheet, its font, cairo's PDF surface writing into the program's
// string as each page is shown, and the pitch of the paper's characters for all its pages.
struct PdfDocument {
  Sheet sheet;
  FaceHandle face;
  SurfaceHandle surface;
  ContextHandle cr;
  Grid grid;
  Glyphs glyphs;
};

namespace {

bool drawing(const PdfDocument& document) {
  return cairo_status(document.cr.get()) == CAIRO_STATUS_SUCCESS;
}

PdfDocument* begin_document(const FontFile& font, int widest_line, PaperSize size,
                            const std::string& title, std::string& bytes) {
  auto document = std::make_unique<PdfDocument>();
  document->sheet = size == PaperSize::letter ? letter_sheet : a4_sheet;
  document->face = face_of(font);
  if (cairo_font_face_status(document->face.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  document->surface.reset(cairo_pdf_surface_create_for_stream(
      append_to, &bytes, document->sheet.width, document->sheet.height));
  describe(document->surface.get(), title);
  document->cr.reset(cairo_create(document->surface.get()));
  cairo_set_font_face(document->cr.get(), document->face.get());
  document->grid =
      grid_for(document->cr.get(), document->sheet, std::max(fewest_places_across, widest_line));
  if (!drawing(*document)) return nullptr;
  return document.release();
}

PdfMade draw_pages(PdfDocument* document, const std::vector<PaperPage>& pages) {
  draw_paper_pages(document->cr.get(), document->glyphs, pages, document->grid);
  return drawing(*document) ? PdfMade::made : PdfMade::not_made;
}

PdfMade end_document(PdfDocument* document, const std::vector<PairedBarChart>& charts) {
  cairo_t* cr = document->cr.get();
  cairo_identity_matrix(cr);
  draw_chart_pages(cr, charts, document->sheet);
  if (!drawing(*document)) return PdfMade::not_made;
  cairo_surface_finish(document->surface.get());
  const bool made = cairo_surface_status(document->surface.get()) == CAIRO_STATUS_SUCCESS;
  return made ? PdfMade::made : PdfMade::not_made;
}

void close_document(PdfDocument* document) { const std::unique_ptr<PdfDocument> let_go(document); }

}  // namespace

}  // namespace travo

extern "C" __attribute__((visibility("default"))) const travo::PdfModule* travo_pdf_module_6() {
  static constexpr travo::PdfModule module{travo::font_file, travo::begin_document,
                                           travo::draw_pages, travo::end_document,
                                           travo::close_document};
  return &module;
}
