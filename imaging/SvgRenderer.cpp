// librsvg's headers come first: GIO names a member "signals", which Qt defines as a keyword.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "SvgRenderer.h"

#include <memory>

namespace pixmora::imaging {

namespace {

struct HandleDeleter
{
    void operator()(RsvgHandle *handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Handle load(std::string_view svg, QString &error)
{
    GError *problem = nullptr;
    // No base file: references to other files are refused, data: URIs still load.
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.data()), gsize(svg.size()), &problem));
    if (!handle) {
        error = QString::fromUtf8(problem ? problem->message : "unreadable SVG");
        if (problem)
            g_error_free(problem);
    }
    return handle;
}

} // namespace

QImage renderSvg(std::string_view svg, QSize size, QString &error, Language language)
{
    if (size.isEmpty()) {
        error = say(language, "недопустимый размер", "size out of range");
        return {};
    }
    const Handle handle = load(svg, error);
    if (!handle)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        error = say(language, "не хватает памяти для рисунка", "not enough memory for the picture");
        return {};
    }
    image.fill(Qt::transparent);
    // Cairo's ARGB32 is Qt's premultiplied ARGB32 in native byte order: draw straight into it.
    cairo_surface_t *surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                                                   image.height(), int(image.bytesPerLine()));
    cairo_t *cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(size.width()), double(size.height())};
    GError *problem = nullptr;
    const bool drawn = rsvg_handle_render_document(handle.get(), cairo, &viewport, &problem);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        error = QString::fromUtf8(problem ? problem->message : "SVG could not be drawn");
        if (problem)
            g_error_free(problem);
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

std::optional<QSizeF> intrinsicSize(std::string_view svg)
{
    QString ignored;
    const Handle handle = load(svg, ignored);
    if (!handle)
        return std::nullopt;
    double width = 0, height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) && width > 0 && height > 0)
        return QSizeF(width, height);
    gboolean hasViewBox = false;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return QSizeF(viewBox.width, viewBox.height);
    return std::nullopt;
}

QString svgReadProblem(std::string_view svg)
{
    QString error;
    load(svg, error);
    return error;
}

} // namespace pixmora::imaging
