// TextConversion: one text page's conversion of the shared text, which the two text
// pages keep as their input. It owns what the reconversion needs to know between two
// changes (whether the page's output is the conversion of the shared text as it is,
// with which settings it was made, and the bytes last reconverted), and every write of
// the shared text goes through it. Asked with the input box's new text, it answers
// either "replace this range of the output with this piece" or "convert whole", and
// the page hands the answer to its output box. It knows nothing of boxes or windows.
//
//   TextConversion::OutputEdit edit = conversion.TakeInput(StringInput(input), told, output.size());
//   if (edit.whole) {
//     output.clear();                      // the old output goes first
//     conversion.ConvertWhole(output);
//   } else {
//     output.replace(edit.from, edit.removed, conversion.Piece());
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"

class TextConversion {
 public:
  // A text as the conversion reads it: its length, a part, or all of it in one piece.
  // The input box keeps its text in two pieces around the place of the last edit, so a
  // keystroke reads only the part that changed; the whole is joined only for a whole
  // conversion or a comparison.
  class Input {
   public:
    virtual std::size_t Size() const = 0;
    // Bytes [from, to) (clamped), in place or copied into `copy`.
    virtual std::string_view Part(std::size_t from, std::size_t to, std::string& copy) const = 0;
    // All of it, valid while the text is as it is.
    virtual std::string_view Whole() const = 0;

   protected:
    ~Input() = default;
  };
  // A text that is in one piece already.
  class StringInput final : public Input {
   public:
    explicit StringInput(std::string_view text) : m_text(text) {}
    std::size_t Size() const override { return m_text.size(); }
    std::string_view Part(std::size_t from, std::size_t to, std::string&) const override;
    std::string_view Whole() const override { return m_text; }

   private:
    std::string_view m_text;
  };

  // The conversion a page makes, which the page's settings choose.
  class Converter {
   public:
    // The conversion of `input` by the current settings, into `output`. Throws
    // ResultTooLong (engine.h) for a result it refuses to make.
    virtual void Convert(std::string_view input, std::string& output) const = 0;
    // The same, made as the page's output: what the converter keeps of its output to
    // make a change of it (an index of where its parts begin) is made again too.
    virtual void ConvertOutput(std::string_view input, std::string& output) { Convert(input, output); }
    // The same conversion after `change` turned `oldInput`, the text the page's output
    // (`oldOutputSize` bytes long) is the conversion of, into `newInput`: the new bytes
    // of the output, in `piece`, and the range of the old output they replace.
    virtual CodesChange ConvertChange(std::string_view oldInput, const Input& newInput,
                                      const TextChange& change, std::size_t oldOutputSize,
                                      std::string& piece) = 0;
    // The settings the conversion depends on, as bytes that differ when they differ.
    virtual std::string ConversionSettings() const = 0;

   protected:
    ~Converter() = default;
  };

  explicit TextConversion(Converter& converter) : m_converter(converter) {}
  TextConversion(const TextConversion&) = delete;
  TextConversion& operator=(const TextConversion&) = delete;

  // What the output is to take.
  struct OutputEdit {
    // Made again whole: ConvertWhole gives the new output, once the old one has gone.
    bool whole = false;
    // Otherwise bytes [from, from + removed) of the output become Piece() (nothing
    // to do when both are empty).
    std::size_t from = 0;
    std::size_t removed = 0;
  };

  // The input box now holds `input`. `told` is what the box says changed since the
  // shared text was last stored, where it keeps that; otherwise the texts are
  // compared. Stores `input` as the shared text, counted as a change of it, and
  // answers what the output, `outputSize` bytes long, takes: a reconversion around
  // the change where the output is the conversion of the shared text as it was, with
  // the settings as they are; else a whole conversion. Throws ResultTooLong for a
  // result too long to make (the shared text is stored all the same).
  OutputEdit TakeInput(const Input& input, const std::optional<TextChange>& told,
                       std::size_t outputSize);
  // After TakeInput answered `whole`: the conversion of the shared text into
  // `output`, which is then the page's output. Throws ResultTooLong as Convert does.
  void ConvertWhole(std::string& output);
  // The bytes of the last reconversion around a change (valid until the next call).
  const std::string& Piece() const { return m_piece; }

  // What the boxes take when the page shows the shared text again.
  struct Reload {
    enum class Kind {
      Nothing,  // the boxes show the shared text and its conversion already
      Change,   // the input box's bytes [at, at + removed) become the shared text's
                // [at, at + inserted), and the output takes `output`
      Whole,    // the input box takes the shared text, which is converted whole
    };
    Kind kind = Kind::Whole;
    TextChange input;
    OutputEdit output;
  };
  // The page is shown again (or New emptied the shared text): the input box shows
  // `shown` and the output box, `outputSize` bytes long, what it showed. Where the
  // output is the conversion of `shown` with the settings as they are, only the part
  // that differs from the shared text is made again.
  Reload ReloadSharedText(std::string_view shown, std::size_t outputSize);

  // The user typed into the output box: it no longer shows the converted output.
  void OutputEdited() { m_outputEdited = true; }
  bool IsOutputEdited() const { return m_outputEdited; }
  // The output is the page's conversion (of the shared text as last stored, unless
  // the other page changed it since): false after Clear or a conversion that did not
  // happen.
  bool HasOutput() const { return m_current; }
  // The output box shows the conversion of the shared text as it is, with the
  // converter's settings as they are, and the user has not typed into it.
  bool ShowsConversionOfSharedText() const { return FollowsSharedText(m_converter.ConversionSettings()); }
  // The output box no longer holds a conversion (Clear, a refused conversion).
  void DropOutput();

  // The conversion of `input` as the page makes it, into `output` (Copy and Save of
  // an output the user has typed into).
  void Convert(std::string_view input, std::string& output) const { m_converter.Convert(input, output); }

  // New: the shared text becomes empty, counted as a change of it.
  static void ClearSharedText();
  // The page's input became `input` otherwise than by the user's typing into it (a page
  // that reads its output back into its input): stored as the shared text, counted as a
  // change of it. The output is not its conversion.
  void TakeUnconvertedInput(std::string_view input);

 private:
  // Whether the output is the conversion of the shared text as it is, with `settings`:
  // then a change of the input is reconverted around the change.
  bool FollowsSharedText(const std::string& settings) const;
  // What changed from the shared text to `input`, where the output follows it.
  static TextChange InputChange(const Input& input, const std::optional<TextChange>& told);
  static void StoreSharedText(const Input& input, const TextChange& change);

  Converter& m_converter;
  // While m_current, the output is the conversion, with the settings m_settings, of the
  // shared text at its count m_version (g_sharedTextVersion), unless the user typed
  // into the output box since (m_outputEdited).
  bool m_current = false;
  bool m_outputEdited = false;
  std::string m_settings;
  std::uint64_t m_version = 0;
  // The settings a whole conversion that TakeInput asked for is made with.
  std::string m_wholeSettings;
  std::string m_piece;  // the reconverted bytes, its storage kept
};
