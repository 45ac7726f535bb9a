/*
 * Has Windows decode the picture into a bitmap, asks GDI for its rows as 24-bit colour, then
 * copies them into the image without row padding and with red first. Each failure shows a message
 * box and returns false before the image is touched, so the caller's image changes only once the
 * conversion has worked.
 */
#include "platform/bmp.h"

#include <string>

#include "platform/files.h"
#include "platform/services.h"
#include "platform/win32/win32.h"

// The system's own BMP loader, converted to bottom-up 24-bit rows.
bool readBmpImage(const char* path, RgbImage* image) {
    if (!path) path = "";
    // Opened only to tell a file that cannot be opened from one that cannot be decoded; LoadImageA
    // reads it by its path.
    FILE* file = openRegularFile(path);
    if (!file) {
        std::string text = std::string("Failed to open DIB file ") + path + ".\n";
        showMessageBox("Error", text.c_str());
        return false;
    }
    std::fclose(file);
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        if (bitmap) DeleteObject(bitmap);
        showMessageBox("Error", "Unknown DIB file format.");
        return false;
    }
    BITMAPINFO wanted = {};
    wanted.bmiHeader.biSize = sizeof(wanted.bmiHeader);
    wanted.bmiHeader.biWidth = info.bmWidth;
    // A positive height asks for the bottom row first.
    wanted.bmiHeader.biHeight = info.bmHeight;
    wanted.bmiHeader.biPlanes = 1;
    wanted.bmiHeader.biBitCount = 24;
    wanted.bmiHeader.biCompression = BI_RGB;
    // GDI rows end on a multiple of four bytes: 5 pixels take 15 bytes, rounded up to 16.
    size_t stride = (static_cast<size_t>(info.bmWidth) * 3 + 3) & ~size_t{3};
    std::string padded(stride * static_cast<size_t>(info.bmHeight), '\0');
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), padded.data(), &wanted,
                         DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    // Fewer rows than asked for count as failure; the bitmap and the screen's context are already
    // released here.
    if (rows != info.bmHeight) {
        showMessageBox("Error", "Image file conversion error.");
        return false;
    }
    image->width = info.bmWidth;
    image->height = info.bmHeight;
    size_t rowBytes = static_cast<size_t>(info.bmWidth) * 3;
    image->pixels.resize(rowBytes * static_cast<size_t>(info.bmHeight));
    for (int row = 0; row < info.bmHeight; ++row) {
        const char* source = padded.data() + stride * static_cast<size_t>(row);
        uint8_t* target = image->pixels.data() + rowBytes * static_cast<size_t>(row);
        // Windows keeps blue first.
        for (size_t x = 0; x < rowBytes; x += 3) {
            target[x] = static_cast<uint8_t>(source[x + 2]);
            target[x + 1] = static_cast<uint8_t>(source[x + 1]);
            target[x + 2] = static_cast<uint8_t>(source[x]);
        }
    }
    return true;
}
