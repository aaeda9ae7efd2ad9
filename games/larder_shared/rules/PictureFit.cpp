/*
 * Takes the smaller of full size and each side's fit, as a factor.
 */
#include "games/larder_shared/rules/PictureFit.h"

#include <algorithm>

namespace larder_shared {

double pictureFit(int32_t bubbleWidth, int32_t bubbleHeight, int32_t pictureWidth, int32_t pictureHeight)
{
    double percent = 100.0;
    if (pictureHeight > 0 && bubbleHeight > 20)
        percent = std::min(percent, double(bubbleHeight - 20) / pictureHeight * 100.0);
    // A 120 by 220 bubble with a 200 by 100 picture: height leaves 100 percent, width gives 50, so
    // 0.5.
    if (pictureWidth > 0 && bubbleWidth > 20)
        percent = std::min(percent, double(bubbleWidth - 20) / pictureWidth * 100.0);
    return std::max(percent / 100.0, 0.01);
}

} // namespace larder_shared
