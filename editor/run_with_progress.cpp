#include "run_with_progress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace mx::editor {

void RunWithProgress(QWidget* parent, const QString& label,
                     const std::function<void(const Progress&)>& work) {
    std::atomic<bool> cancelled{false};
    std::atomic<std::uint64_t> done{0}, total{0};
    const Progress progress = [&](std::uint64_t now, std::uint64_t of) {
        done = now;
        total = of;
        return !cancelled.load();
    };
    std::unique_ptr<QThread> thread(QThread::create([&] { work(progress); }));

    QProgressDialog dialog(label, QProgressDialog::tr("Cancel"), 0, 0, parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(400);
    dialog.setAccessibleName(label);
    // The Cancel button, Escape (which rejects the dialog) and closing it all cancel.
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { cancelled = true; });
    QObject::connect(&dialog, &QDialog::rejected, [&] { cancelled = true; });

    // The bar moves by the counts the work reports; a total of 0 shows a busy bar.
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dialog.wasCanceled())
            cancelled = true;
        const std::uint64_t of = total.load();
        if (of == 0) {
            dialog.setMaximum(0);
            return;
        }
        // The dialog counts in int: scale large counts down to thousandths.
        dialog.setMaximum(1000);
        dialog.setValue(static_cast<int>(std::min<std::uint64_t>(done.load(), of) * 1000 / of));
    });

    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    poll.start();
    loop.exec();
    thread->wait();
}

}  // namespace mx::editor
