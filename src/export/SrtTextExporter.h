#pragma once

#include "export/Exporters.h"

/// Writes one transcript as SRT subtitles (UTF-8 with a byte-order mark, CR LF line ends), the
/// cues made by `SrtCueBuilder` with the exporter's options. A text without words gives the
/// byte-order mark alone. Holds only its options; may run on a worker thread while the main
/// thread waits.
class SrtTextExporter : public TextExporter {
public:
    explicit SrtTextExporter(SrtExportOptions options = {}) : m_options(options) {}

    void setWithPersonLabels(bool on) { m_options.withPersonLabels = on; }
    void setSplitLongParagraphs(bool on) { m_options.splitLongParagraphs = on; }
    void setMaxCueChars(int chars) { m_options.maxCueChars = chars; }
    void setMaxCueDurationMillis(long millis) { m_options.maxCueDurationMillis = millis; }
    const SrtExportOptions& getOptions() const { return m_options; }

    /// Writes the file through the safe write; throws a runtime error when it fails, with the
    /// target unchanged.
    void doExport(const std::shared_ptr<Text>& text, const boost::filesystem::path& path) override;
    std::string getDefaultExtension() const override { return ".srt"; }

    /// The whole file's bytes.
    std::string buildSrtSource(const std::shared_ptr<Text>& text) const;

private:
    SrtExportOptions m_options;
};
