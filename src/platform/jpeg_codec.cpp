/*
 * Reads JPEG files into 24-bit bitmaps and writes bitmaps back as JPEG, through libjpeg. libjpeg
 * reports fatal errors through a callback that must not return, so each call sets up a
 * JpegErrorTrap: its callbacks longjmp back to a setjmp in the calling function. That function
 * then destroys the codec, closes the file and throws FileError naming the file. When decoding,
 * warnings of corrupt data can be made fatal as the TJpegDamage setting asks. Pictures are refused
 * before any pixels are allocated when their header claims too many pixels.
 */
#include "platform/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>

#include <unistd.h>

#include <jpeglib.h>
#include <jerror.h>

#include "core/errors.h"
#include "core/file_read.h"

namespace {

// libjpeg reports fatal errors through a callback that must not return: jump back out.
struct JpegErrorTrap {
  // Must stay the first member: libjpeg only knows this address as info->err, and the callbacks
  // cast that pointer back to the whole trap.
  jpeg_error_mgr Manager;
  jmp_buf Return;
  char Message[JMSG_LENGTH_MAX];
  TJpegDamage Damage;
};

void JpegFatal(j_common_ptr info) {
  JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
  (*info->err->format_message)(info, trap->Message);
  // Jumps to the setjmp in DecodeJpegFile or EncodeJpegFile, whose branch frees the codec and the
  // file and throws with Message.
  longjmp(trap->Return, 1);
}

// Level -1 is a warning of corrupt data. A file cut short is always broken (its lower
// part would be grey); other damage fails only when asked.
void JpegWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  JpegErrorTrap* trap = reinterpret_cast<JpegErrorTrap*>(info->err);
  // JWRN_JPEG_EOF is the warning libjpeg's stdio source gives when the data ends early, so a
  // truncated file fails under either setting.
  if (trap->Damage == TJpegDamage::AnyDamageFails || info->err->msg_code == JWRN_JPEG_EOF)
    JpegFatal(info);
}

}  // namespace

TBitmap DecodeJpegFile(const std::string& path, TJpegDamage damage) {
  TFileProblem problem;
  int fd = OpenRegularFile(path, PictureFileLimit, problem);
  // Only these two problems have their own text; any other problem leaves fd negative and falls to
  // the general "missing or cannot be opened" error below.
  if (problem == TFileProblem::NotRegular || problem == TFileProblem::TooLarge)
    throw FileError(FileProblemText(problem, "picture", path));
  FILE* file = fd < 0 ? nullptr : fdopen(fd, "rb");
  if (!file) {
    // When fdopen fails the descriptor still belongs to us and must be closed here; once it
    // succeeds, fclose closes both.
    if (fd >= 0) close(fd);
    throw FileError("The picture " + path + " is missing or cannot be opened.");
  }

  TBitmap picture;
  jpeg_decompress_struct info;
  JpegErrorTrap trap;
  info.err = jpeg_std_error(&trap.Manager);
  trap.Manager.error_exit = JpegFatal;
  trap.Manager.emit_message = JpegWarning;
  trap.Message[0] = 0;
  trap.Damage = damage;
  // A second return from setjmp, after JpegFatal, lands here; info and file are released before
  // throwing.
  if (setjmp(trap.Return)) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    throw FileError("The picture " + path + " is damaged or is not a JPEG picture (" +
                    std::string(trap.Message) + ").");
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // A header may claim any size; pictures beyond this are refused rather than allocated.
  const unsigned long long MaxPixels = 32ull * 1024 * 1024;
  // Example: 8000 x 5000 is 40,000,000 pixels, above the limit of 33,554,432, so it is refused
  // even though both sides are under 16384.
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > 16384 ||
      info.image_height > 16384 ||
      (unsigned long long)info.image_width * info.image_height > MaxPixels) {
    std::string size = std::to_string(info.image_width) + " x " + std::to_string(info.image_height);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    throw FileError("The picture " + path + " is too large to load (" + size + " pixels).");
  }
  // Asks libjpeg to convert to RGB. output_components is only known after jpeg_start_decompress,
  // so the check follows it.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    throw FileError("The picture " + path + " has a colour format the game cannot show.");
  }
  // The bitmap takes the decoded size, which is the full size since no scaling is set. Each
  // scanline is decoded straight into its row of the bitmap.
  picture.SetSize((int)info.output_width, (int)info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.PixelAt(0, (int)info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // The error flag must be read before fclose, after which the FILE can no longer be asked.
  bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) throw FileError("The picture " + path + " could not be read to its end.");
  return picture;
}

// Uses the default damage rule, CutShortFails.
TBitmap LoadJpeg(const std::string& path) { return DecodeJpegFile(path); }

void EncodeJpegFile(const std::string& path, const TBitmap& picture, TJpegQuality quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw FileError("The picture " + path + " cannot be written.");

  jpeg_compress_struct info;
  JpegErrorTrap trap;
  info.err = jpeg_std_error(&trap.Manager);
  trap.Manager.error_exit = JpegFatal;
  // Only the fatal callback is replaced here, so warnings while encoding never abort.
  trap.Message[0] = 0;
  if (setjmp(trap.Return)) {
    jpeg_destroy_compress(&info);
    std::fclose(file);
    throw FileError("The picture " + path + " cannot be encoded (" + std::string(trap.Message) +
                    ").");
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = picture.Width;
  info.image_height = picture.Height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // The TRUE keeps the quantisation tables within baseline JPEG limits at low qualities.
  jpeg_set_quality(&info, quality.Quality, TRUE);
  info.optimize_coding = TRUE;
  // Must follow jpeg_set_defaults, which would overwrite these factors. With all of them at 1 the
  // colour is not subsampled (4:4:4).
  if (quality.FullChroma)
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is non-const; when compressing it only reads the rows.
    JSAMPROW row = const_cast<uint8_t*>(picture.PixelAt(0, (int)info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Buffered data is written out at fclose, so a full disk may only show here.
  if (std::fclose(file) != 0) throw FileError("The picture " + path + " cannot be written.");
}
