/*
 * Shrinks the source canvas to half width into the target, row by row. Even rows pair each source
 * pixel with its left neighbour and odd rows with its right one, and each pair becomes the table's
 * entry for those two pixels. When the target is wider than the source, it scales up by two
 * instead.
 */
#include "desktop/film/HalveCanvas.h"

#include "desktop/film/BlendTable.h"
#include "display/canvas/Canvas.h"
#include "display/vesa/RowConverters.h"

#include <algorithm>

HalveCanvas::HalveCanvas(Canvas* source, Canvas* target, const BlendTable* table)
    : source_(source), target_(target), table_(table)
{
}

void HalveCanvas::Run()
{
    if (source_->Origin() == nullptr || target_->Origin() == nullptr)
        return;
    // A source narrower than the target is widened with the same table rather than halved.
    if (source_->GetWidth() < target_->GetWidth()) {
        ScaleCanvas2x(*source_, *target_, table_->Data());
        return;
    }
    const int columns = std::min(source_->GetWidth() / 2, target_->GetWidth());
    // Rows are handled in pairs, so the target keeps the source's height. Example: 640 x 400 into
    // 320 x 400 gives 320 columns and 200 pairs.
    const int pairs = std::min(source_->GetHeight() / 2, target_->GetHeight() / 2);
    for (int k = 0; k < pairs; ++k) {
        const std::uint8_t* even = source_->Origin() + static_cast<std::ptrdiff_t>(2 * k) * source_->Pitch();
        const std::uint8_t* odd = even + source_->Pitch();
        std::uint8_t* evenOut = target_->Origin() + static_cast<std::ptrdiff_t>(2 * k) * target_->Pitch();
        std::uint8_t* oddOut = evenOut + target_->Pitch();
        for (int i = 0; i < columns; ++i) {
            // Column 0 has no left neighbour, so it pairs pixels 0 and 1.
            evenOut[i] = i == 0 ? table_->At(even[0], even[1]) : table_->At(even[2 * i], even[2 * i - 1]);
            oddOut[i] = table_->At(odd[2 * i + 1], odd[2 * i]);
        }
    }
}
