<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>Print paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing is not built yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print whole bank</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::BankDocument</name>
    <message>
        <source>New question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete questions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::ConfigForm</name>
    <message>
        <source>Bank settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km1 (subject one: 100 questions)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>km4 (subject four: 50 questions)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile (ksmode)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions drawn and held</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Window title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Always (no date)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanations always shown, no date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanations shown from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xplanations from:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanation web address (http or https)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanation &amp;address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (not a profile: the exam draws no paper)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The exam draws no paper from this profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the paper draws %2, the bank has %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too few: the paper comes out short.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change explanation date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The explanation address must be an http or https address, such as https://example.org/explain/; it was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change explanation address</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::FindingsPanel</name>
    <message>
        <source>Findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n finding(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mx::editor::MainWindow</name>
    <message>
        <source>Edits the question banks of the exam.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bank to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All types</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show questions of type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find by id or text (Ctrl+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show questions containing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question and bank settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bank settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Findings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D&amp;uplicate question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question &amp;list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;indings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n question(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n question(s) shown</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Question banks (*.mdb *.accdb);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the column %1 of the table %2 (a kind of column the editor cannot write)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file&apos;s own format (the editor writes Jet4 files)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the indexes and relationships of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the indexes of the table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bank…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Import CSV folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export CSV folder…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print paper…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print &amp;whole bank…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1[*] — Question Bank Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved edits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has edits that are not saved. Save them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open a bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bank cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opened %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the bank as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save under a new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving would lose what the editor cannot write back:
%1

Save the bank under a new name, so that this file keeps it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new file will not hold what the editor cannot write back:
%1

The file it was opened from keeps it. Save?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file changed on disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by someone else since it was opened. Saving over it would lose their changes, so it was not saved.

Save your bank under another name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bank was not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a CSV folder (config.csv and shiti.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder cannot be imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported with warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the bank into a CSV folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting to %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bank was not exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::PaperPanel</name>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New draw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw a new paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About the paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions of the paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n question(s) drawn.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mx::editor::PaperPreview</name>
    <message>
        <source>The config row&apos;s ksmode is neither km1 nor km4, so the exam draws no paper.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::QuestionForm</name>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Id:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Question:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;A:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;B:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;C:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;D:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in 正确 and 错误</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in 正确 and 错误 as the options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ans&amp;wer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a picture file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the picture from the question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture as the exam shows it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanation id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xplanation id:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id %1 is taken by another question.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit question text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change explanation id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the bank first: its pictures go into the folder beside it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures the exam shows (*.jpg *.jpeg *.bmp *.gif *.ico *.cur *.pcx);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::QuestionListModel</name>
    <message>
        <source>True/false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single choice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Has a finding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explanation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Findings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>mx::editor::RecoveryKeeper</name>
    <message>
        <source>a new bank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recover unsaved edits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The editor ended without saving the edits of %1 (last written %2). Recover them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
