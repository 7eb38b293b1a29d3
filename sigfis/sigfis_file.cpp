#include "sigfis/sigfis_file.h"

namespace tcerj::sigfis {

void writeSigfisFile(WriterContext& frame, const SigfisFile& file) {
    frame.CurrentFile = file.layout->fileName();
    if (!frame.fileStage("0"))
        return;
    if (!frame.runQuery(file.query(frame))) {
        if (file.whenEmpty)
            frame.events().warning(*file.whenEmpty);
        frame.dropEmptyFile();
    } else {
        if (file.prepare)
            file.prepare(frame);
        Record record(*file.layout);
        const ColumnCopy copy(*file.layout, frame.row());
        do {
            record.clear();
            copy.apply(frame.row(), record);
            if (file.row(frame, frame.row(), record))
                frame.writeRecord(record);
        } while (frame.nextRecord());
        frame.closeFile();
    }
    frame.fileStage(frame.FileStatus);
}

void writeEmptyFile(WriterContext& frame, std::string_view fileName) {
    frame.CurrentFile = std::string(fileName);
    if (!frame.fileStage("0"))
        return;
    frame.dropEmptyFile();
    frame.fileStage(frame.FileStatus);
}

} // namespace tcerj::sigfis
