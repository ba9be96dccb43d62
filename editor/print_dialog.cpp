/*
 * Builds one modal dialog that serves both print menu entries, and shows the paper controls only
 * when `papers` is true. Preview, Print and Export PDF each start the same way: MakeJob builds a
 * PaintJob with every paper's seeds already fixed. Each action then sets up its own device (a
 * preview printer, a chosen printer, or a PDF writer over a replacement file) with the chosen page
 * size. It hands the job and the device to Run, which paints under a cancellable ProgressBox and
 * shows any failure. Each job captures the dialog, and through it the tables, by reference, so it
 * lives no longer than one action.
 */
#include "print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <functional>

#include "bank_findings.h"
#include "bank_proof_layout.h"
#include "core/file_replacement.h"
#include "core/random_source.h"
#include "page_writer.h"
#include "paper_command.h"
#include "paper_layout.h"
#include "print_options.h"

namespace mx::editor {
namespace {

// This file's own texts, under a context that lupdate finds (and so the catalogue test too).
struct Text {
    // Q_DECLARE_TR_FUNCTIONS gives Text a static tr() with the PrintDialog context, so strings
    // here translate under that context without Text being a QObject.
    Q_DECLARE_TR_FUNCTIONS(mx::editor::PrintDialog)
};

// Letter where people use it, A4 everywhere else.
PrintPageSize LocalPageSize() {
    // Reads the territory of the default QLocale. The four territories listed get Letter, and any
    // other, including an unknown one, gets A4. This only sets the combo box's starting choice,
    // which the user can change.
    const QLocale::Territory territory = QLocale().territory();
    return territory == QLocale::UnitedStates || territory == QLocale::Canada ||
                   territory == QLocale::Mexico || territory == QLocale::Philippines
               ? PrintPageSize::Letter
               : PrintPageSize::A4;
}

// Runs a job on the window's thread with a progress box that can cancel it; the box shows
// only when the job takes a moment.
class ProgressBox {
  public:
    // The 0..100 range is only a start, because each Progress call resets the maximum to the job's
    // total. The 400 ms minimum duration keeps the box hidden for quick jobs. With auto close and
    // auto reset off, the box does not hide or reset itself when its value reaches the maximum.
    ProgressBox(QWidget* parent, const QString& what)
        : box_(what, Text::tr("Cancel"), 0, 100, parent) {
        box_.setWindowModality(Qt::WindowModal);
        box_.setMinimumDuration(400);
        box_.setAutoClose(false);
        box_.setAutoReset(false);
        box_.setAccessibleName(what);
    }
    PrintProgress Progress() {
        // The callback captures `this`, so it must not outlive the box; Run keeps both in one
        // scope. A total of 0 is raised to 1 so the maximum is never zero. processEvents lets the
        // Cancel click register, because the job runs on the window's thread, and false is
        // returned once it has.
        return [this](std::int64_t done, std::int64_t total) {
            box_.setMaximum(static_cast<int>(std::max<std::int64_t>(total, 1)));
            box_.setValue(static_cast<int>(done));
            QCoreApplication::processEvents();
            return !box_.wasCanceled();
        };
    }

  private:
    QProgressDialog box_;
};

// A job that paints the chosen pages on a device whose page layout is set.
using PaintJob = std::function<bool(QPagedPaintDevice& device, const PrintProgress& progress,
                                    QString& error, bool& cancelled)>;

// With `papers` false only the page size box is built, and count_, seeds_, sheet_ and key_ stay
// null; MakeJob reads them only on the papers path.
class PrintDialog : public QDialog {
  public:
    PrintDialog(QWidget* parent, const db::BankTables& tables, std::string bank_path, bool papers)
        : QDialog(parent), tables_(tables), bank_path_(std::move(bank_path)), papers_(papers) {
        setWindowTitle(papers ? Text::tr("Print paper") : Text::tr("Print whole bank"));
        auto* form = new QFormLayout;
        if (papers) {
            count_ = new QSpinBox(this);
            // The upper bound caps how many seeds MakeJob draws at kMostPapers.
            count_->setRange(1, kMostPapers);
            count_->setAccessibleName(Text::tr("Number of papers"));
            form->addRow(Text::tr("&Papers:"), count_);
            seeds_ = new QLineEdit(this);
            seeds_->setPlaceholderText(Text::tr("new seeds for every paper"));
            seeds_->setAccessibleName(Text::tr("Seeds of the first paper"));
            seeds_->setToolTip(
                Text::tr("Three numbers separated by commas, as printed on a paper, "
                         "draw that paper again."));
            form->addRow(Text::tr("&Seeds of paper 1:"), seeds_);
            sheet_ = new QCheckBox(Text::tr("An &answer sheet after each paper"), this);
            sheet_->setAccessibleName(sheet_->text().remove(u'&'));
            form->addRow(sheet_);
            key_ = new QCheckBox(Text::tr("Answer &keys after the papers"), this);
            key_->setAccessibleName(key_->text().remove(u'&'));
            key_->setChecked(true);
            form->addRow(key_);
        }
        size_ = new QComboBox(this);
        size_->addItem(QStringLiteral("A4"));
        size_->addItem(QStringLiteral("Letter"));
        // Index 0 is A4 and 1 is Letter, which PageSize() reads back the same way; reordering the
        // items must change both.
        size_->setCurrentIndex(LocalPageSize() == PrintPageSize::Letter ? 1 : 0);
        size_->setAccessibleName(Text::tr("Page size"));
        form->addRow(Text::tr("Page si&ze:"), size_);

        // Close emits rejected, which closes the dialog. The three ActionRole buttons run their
        // action and leave the dialog open for another.
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        auto* preview = buttons->addButton(Text::tr("Pre&view…"), QDialogButtonBox::ActionRole);
        auto* print = buttons->addButton(Text::tr("P&rint…"), QDialogButtonBox::ActionRole);
        auto* pdf = buttons->addButton(Text::tr("Export P&DF…"), QDialogButtonBox::ActionRole);
        QPushButton* close = buttons->button(QDialogButtonBox::Close);
        close->setAccessibleName(close->text().remove(u'&'));
        for (QPushButton* button : {preview, print, pdf})
            button->setAccessibleName(button->text().remove(u'&').remove(u'…'));
        // As the default button, Print is triggered by Enter in a field.
        print->setDefault(true);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
        connect(print, &QPushButton::clicked, this, [this] { Print(); });
        connect(pdf, &QPushButton::clicked, this, [this] { ExportPdf(); });

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }

  private:
    PrintPageSize PageSize() const {
        return size_->currentIndex() == 1 ? PrintPageSize::Letter : PrintPageSize::A4;
    }

    // The job as the dialog stands; the papers' seeds are fixed here, so that a preview
    // painted again (a new page setup) shows the same papers that it then prints.
    bool MakeJob(PaintJob& job) {
        if (!papers_) {
            // The findings are computed once, shared by the copied job through the shared_ptr, and
            // reused on every repaint of a preview; the date is read again at each paint.
            auto findings =
                std::make_shared<std::vector<EditorFinding>>(FindBankProblems(tables_, bank_path_));
            job = [this, findings](QPagedPaintDevice& device, const PrintProgress& progress,
                                   QString& error, bool& cancelled) {
                return PrintWholeBank(device, tables_, bank_path_, *findings, QDate::currentDate(),
                                      error, cancelled, progress);
            };
            return true;
        }
        PaperPrintOptions options;
        options.papers = count_->value();
        options.answer_sheet = sheet_->isChecked();
        options.key = key_->isChecked();
        options.page_size = PageSize();
        // Seeds are drawn here, not in the job. Only the first paper can take typed seeds; every
        // other paper, and the first when the field is blank, gets seeds from one clock-seeded
        // source. For example, 3 papers with seeds typed give [typed, drawn, drawn].
        ClockSeededRandom random;
        const QString typed = seeds_->text().trimmed();
        for (int n = 0; n < options.papers; ++n) {
            PaperSeeds seeds{};
            std::string why;
            if (n == 0 && !typed.isEmpty()) {
                // A field that does not parse stops the action before any device opens; the
                // parser's reason is shown and focus goes back to the field.
                if (!tools::ParseSeeds(typed.toStdString(), seeds, why)) {
                    QMessageBox::warning(this, windowTitle(), QString::fromStdString(why));
                    seeds_->setFocus();
                    return false;
                }
            } else {
                seeds = DrawPaperSeeds(random);
            }
            options.seeds.push_back(seeds);
        }
        job = [this, options](QPagedPaintDevice& device, const PrintProgress& progress,
                              QString& error, bool& cancelled) {
            ClockSeededRandom unused;  // every paper has its seeds already
            PrintOutcome outcome;
            // PrintPapers reports failure and cancelling through PrintOutcome. Copying them into
            // the PaintJob's arguments lets Run treat both kinds of job alike.
            const bool done =
                PrintPapers(device, tables_, bank_path_, options, unused, outcome, progress);
            error = outcome.error;
            cancelled = outcome.cancelled;
            return done;
        };
        return true;
    }

    // Runs the job with a progress box; tells the user why when it fails.
    bool Run(const PaintJob& job, QPagedPaintDevice& device, QWidget* over) {
        // The box is parented to `over`, which is the preview window during preview, so it stays
        // modal over what the user sees. A cancelled job returns false without a message, while
        // any other failure shows `error`.
        ProgressBox box(
            over, papers_ ? Text::tr("Laying out the papers…") : Text::tr("Laying out the bank…"));
        QString error;
        bool cancelled = false;
        if (job(device, box.Progress(), error, cancelled))
            return true;
        if (!cancelled)
            QMessageBox::warning(over, windowTitle(), error);
        return false;
    }

    void Preview() {
        PaintJob job;
        if (!MakeJob(job))
            return;
        // HighResolution paints at the printer's own resolution rather than the screen's.
        QPrinter printer(QPrinter::HighResolution);
        ApplyPageSize(printer, PageSize());
        QPrintPreviewDialog preview(&printer, this);
        preview.setWindowTitle(windowTitle());
        // The preview emits paintRequested whenever it needs pages, including after a page setup
        // change, and each time runs the same job with the same seeds. The lambda captures job and
        // preview by reference; both stay on this stack frame until exec() returns.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                [&](QPrinter* device) { Run(job, *device, &preview); });
        preview.exec();
    }

    void Print() {
        PaintJob job;
        if (!MakeJob(job))
            return;
        QPrinter printer(QPrinter::HighResolution);
        ApplyPageSize(printer, PageSize());
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(windowTitle());
        // Cancelling the system dialog prints nothing, and the seeds MakeJob drew are dropped.
        if (dialog.exec() != QDialog::Accepted)
            return;
        Run(job, printer, this);
    }

    void ExportPdf() {
        PaintJob job;
        if (!MakeJob(job))
            return;
        QString path = QFileDialog::getSaveFileName(this, Text::tr("Export PDF"), QString(),
                                                    Text::tr("PDF files (*.pdf)"));
        if (path.isEmpty())
            return;
        // 'paper' becomes 'paper.pdf', while 'x.PDF' stays as typed because the check ignores
        // case.
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QLatin1String(".pdf");
        // The file is written beside its target and renamed over it only when complete, so
        // a cancelled or failed export leaves an earlier PDF as it was.
        FileReplacement replacement;
        ReplaceFailure failure;
        QFile file;
        // DontCloseHandle leaves the descriptor with the FileReplacement when the QFile closes, so
        // that Commit can finish with it.
        if (!replacement.Open(path.toStdString(), failure) ||
            !file.open(replacement.Descriptor(), QIODevice::WriteOnly,
                       QFileDevice::DontCloseHandle)) {
            CannotWrite(path, failure.system);
            return;
        }
        bool done = false;
        {
            // The writer lives in its own scope, so it is destroyed before the file is flushed and
            // committed below.
            QPdfWriter pdf(&file);
            pdf.setCreator(QStringLiteral("mockexam-editor"));
            ApplyPageSize(pdf, PageSize());
            done = Run(job, pdf, this);
        }
        // Returning here skips Commit. Run has already told the user why, unless they cancelled.
        if (!done)
            return;
        if (!file.flush()) {
            // A failed flush has no errno of its own, so EIO gives the message its reason.
            CannotWrite(path, EIO);
            return;
        }
        file.close();
        // Commit renames the finished file over `path`, and puts its failure reason in
        // failure.system.
        if (!replacement.Commit(failure))
            CannotWrite(path, failure.system);
    }

    // `system` is an errno value; strerror gives the C library's text for it, which fromLocal8Bit
    // decodes.
    void CannotWrite(const QString& path, int system) {
        QMessageBox::warning(this, windowTitle(),
                             Text::tr("Cannot write %1: %2")
                                 .arg(path, QString::fromLocal8Bit(std::strerror(system))));
    }

    // Held by reference, so the tables must outlive the dialog and every job it builds. Both Show
    // functions below run the dialog modally inside their own call.
    const db::BankTables& tables_;
    std::string bank_path_;
    bool papers_;
    // These four stay null when printing the whole bank.
    QSpinBox* count_ = nullptr;
    QLineEdit* seeds_ = nullptr;
    QCheckBox* sheet_ = nullptr;
    QCheckBox* key_ = nullptr;
    QComboBox* size_ = nullptr;
};

}  // namespace

// The dialog is built on the stack and run modally, so it is gone when the function returns.
void ShowPrintPaperDialog(QWidget* parent, const db::BankTables& tables,
                          const std::string& bank_path) {
    PrintDialog dialog(parent, tables, bank_path, true);
    dialog.exec();
}

void ShowPrintBankDialog(QWidget* parent, const db::BankTables& tables,
                         const std::string& bank_path) {
    PrintDialog dialog(parent, tables, bank_path, false);
    dialog.exec();
}

}  // namespace mx::editor
