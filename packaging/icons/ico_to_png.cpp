// ico_to_png ICON.ico OUTDIR SIZE...
//
// Writes the images of the given pixel sizes out of a Windows icon file as
// OUTDIR/SIZE.png. The desktop's icon theme gets exactly the pictures that the
// program's window shows (both come from res/icons/tarvik.ico), including the
// 16 and 32 pixel images that are drawn by hand rather than scaled.
//
// Fails, naming the size, when the icon file holds no image of a requested size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>
#include <map>

namespace {

int Fail(const QString& message) {
  std::fprintf(stderr, "ico_to_png: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    return Fail(QStringLiteral("usage: ico_to_png ICON.ico OUTDIR SIZE..."));
  }
  const QString iconPath = QString::fromLocal8Bit(argv[1]);
  const QDir outDir(QString::fromLocal8Bit(argv[2]));
  if (!outDir.exists() && !QDir().mkpath(outDir.path())) {
    return Fail(QStringLiteral("cannot create %1").arg(outDir.path()));
  }

  // The images of the icon by their width; an icon file holds one image per size.
  QImageReader reader(iconPath, "ico");
  std::map<int, QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage image = reader.read();
    if (image.isNull()) {
      return Fail(QStringLiteral("%1: image %2: %3").arg(iconPath).arg(i).arg(reader.errorString()));
    }
    images.emplace(image.width(), image.convertToFormat(QImage::Format_ARGB32));
  }
  if (images.empty()) {
    return Fail(QStringLiteral("%1: no images (%2)").arg(iconPath, reader.errorString()));
  }

  for (int a = 3; a < argc; ++a) {
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[a]).toInt(&ok);
    const auto found = images.find(size);
    if (!ok || found == images.end() || found->second.height() != size) {
      return Fail(QStringLiteral("%1 has no %2 x %2 image").arg(iconPath, QString::fromLocal8Bit(argv[a])));
    }
    const QString out = outDir.filePath(QStringLiteral("%1.png").arg(size));
    if (!found->second.save(out, "PNG")) {
      return Fail(QStringLiteral("cannot write %1").arg(out));
    }
  }
  return 0;
}
