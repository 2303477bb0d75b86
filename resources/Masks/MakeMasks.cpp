// Draws the masks installed with the program: 8-bit grey TIFF files where 255
// lets an effect through fully and 0 keeps the picture. A loaded mask is
// stretched to the picture, so one size serves every picture.
//   facetra-make-masks <folder>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <string>

namespace {

const cv::Size kSize(1500, 1000);

cv::Mat centreEllipse()
{
    cv::Mat mask(kSize, CV_8UC1, cv::Scalar(0));
    cv::ellipse(mask, cv::Point(kSize.width / 2, kSize.height / 2), cv::Size(kSize.width * 3 / 10, kSize.height * 3 / 10),
                0, 0, 360, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    // A soft edge, so the effect fades out rather than stopping at a line.
    cv::GaussianBlur(mask, mask, cv::Size(0, 0), kSize.height / 25.0);
    return mask;
}

cv::Mat leftToRightRamp()
{
    cv::Mat row(1, kSize.width, CV_8UC1);
    for (int x = 0; x < kSize.width; ++x)
        row.at<uchar>(0, x) = cv::saturate_cast<uchar>(255.0 * x / (kSize.width - 1));
    return cv::repeat(row, kSize.height, 1);
}

cv::Mat frame()
{
    const int border = kSize.height / 8;
    cv::Mat mask(kSize, CV_8UC1, cv::Scalar(255));
    mask(cv::Rect(border, border, kSize.width - 2 * border, kSize.height - 2 * border)).setTo(cv::Scalar(0));
    return mask;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: facetra-make-masks <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char *name;
        cv::Mat mask;
    } masks[] = {{"Centre Ellipse.tif", centreEllipse()}, {"Left to Right.tif", leftToRightRamp()}, {"Frame.tif", frame()}};
    for (const auto &mask : masks) {
        const std::string path = folder + "/" + mask.name;
        if (!cv::imwrite(path, mask.mask, {cv::IMWRITE_TIFF_COMPRESSION, 8})) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
