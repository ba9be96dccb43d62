<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>mx::editor::BankDocument</name>
    <message>
        <source>Duplicate question</source>
        <translation>复制题目</translation>
    </message>
    <message>
        <source>Add question</source>
        <translation>添加题目</translation>
    </message>
    <message>
        <source>Delete question</source>
        <translation>删除题目</translation>
    </message>
    <message numerus="yes">
        <source>Delete %n questions</source>
        <translation>
            <numerusform>删除 %n 道题目</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mx::editor::BankIo</name>
    <message>
        <source>%1 has been changed by another person or program since it was opened; saving would overwrite those changes. Save the bank under another name instead.</source>
        <translation>%1 打开以后已被其他人或其他程序修改，保存会覆盖这些修改。请把题库另存为其他文件名。</translation>
    </message>
    <message>
        <source>Cannot keep the file being replaced as %1: %2</source>
        <translation>无法把要替换的文件保留为 %1：%2</translation>
    </message>
    <message>
        <source>The bank has no table %1, so it cannot be exported.</source>
        <translation>题库中没有表 %1，无法导出。</translation>
    </message>
</context>
<context>
    <name>mx::editor::ConfigForm</name>
    <message>
        <source>Bank settings</source>
        <translation>题库设置</translation>
    </message>
    <message>
        <source>km1 (subject one: 100 questions)</source>
        <translation>km1（科目一：100 题）</translation>
    </message>
    <message>
        <source>km4 (subject four: 50 questions)</source>
        <translation>km4（科目四：50 题）</translation>
    </message>
    <message>
        <source>Profile (ksmode)</source>
        <translation>考试科目（ksmode）</translation>
    </message>
    <message>
        <source>&amp;Profile:</source>
        <translation>科目(&amp;P)：</translation>
    </message>
    <message>
        <source>Questions drawn and held</source>
        <translation>抽取的题数与题库中的题数</translation>
    </message>
    <message>
        <source>Window title</source>
        <translation>窗口标题</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>标题(&amp;T)：</translation>
    </message>
    <message>
        <source>&amp;Always (no date)</source>
        <translation>始终显示（不设日期）(&amp;A)</translation>
    </message>
    <message>
        <source>Explanations always shown, no date</source>
        <translation>始终显示讲解，不设日期</translation>
    </message>
    <message>
        <source>Explanations shown from</source>
        <translation>讲解开始显示的时间</translation>
    </message>
    <message>
        <source>E&amp;xplanations from:</source>
        <translation>讲解开始于(&amp;X)：</translation>
    </message>
    <message>
        <source>Explanation web address (http or https)</source>
        <translation>讲解网址（http 或 https）</translation>
    </message>
    <message>
        <source>Explanation &amp;address:</source>
        <translation>讲解网址(&amp;A)：</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 (not a profile: the exam draws no paper)</source>
        <translation>%1（不是考试科目：考试程序不会抽题）</translation>
    </message>
    <message>
        <source>The exam draws no paper from this profile.</source>
        <translation>考试程序不会按这个科目抽题。</translation>
    </message>
    <message>
        <source>%1: the paper draws %2, the bank has %3.</source>
        <translation>%1：试卷抽 %2 题，题库有 %3 题。</translation>
    </message>
    <message>
        <source>Too few: the paper comes out short.</source>
        <translation>题数不够：试卷会缺题。</translation>
    </message>
    <message>
        <source>Change profile</source>
        <translation>修改科目</translation>
    </message>
    <message>
        <source>Change title</source>
        <translation>修改标题</translation>
    </message>
    <message>
        <source>Change explanation date</source>
        <translation>修改讲解日期</translation>
    </message>
    <message>
        <source>The explanation address must be an http or https address, such as https://example.org/explain/; it was not changed.</source>
        <translation>讲解网址必须是 http 或 https 网址，例如 https://example.org/explain/；网址没有修改。</translation>
    </message>
    <message>
        <source>Change explanation address</source>
        <translation>修改讲解网址</translation>
    </message>
    <message>
        <source>This bank&apos;s config table has no explainbase column.</source>
        <translation>这个题库的 config 表没有 explainbase 列。</translation>
    </message>
</context>
<context>
    <name>mx::editor::FindingsPanel</name>
    <message>
        <source>Findings</source>
        <translation>检查结果</translation>
    </message>
    <message>
        <source>Number of findings</source>
        <translation>检查结果数</translation>
    </message>
    <message>
        <source>No findings.</source>
        <translation>没有发现问题。</translation>
    </message>
    <message numerus="yes">
        <source>%n finding(s).</source>
        <translation>
            <numerusform>%n 条检查结果。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mx::editor::MainWindow</name>
    <message>
        <source>All types</source>
        <translation>所有题型</translation>
    </message>
    <message>
        <source>Show questions of type</source>
        <translation>只显示此题型的题目</translation>
    </message>
    <message>
        <source>Find by id or text (Ctrl+F)</source>
        <translation>按编号或文字查找（Ctrl+F）</translation>
    </message>
    <message>
        <source>Show questions containing</source>
        <translation>只显示包含此文字的题目</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>题目</translation>
    </message>
    <message>
        <source>Question and bank settings</source>
        <translation>题目与题库设置</translation>
    </message>
    <message>
        <source>&amp;Question</source>
        <translation>题目(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Bank settings</source>
        <translation>题库设置(&amp;B)</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>检查结果</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>试卷</translation>
    </message>
    <message>
        <source>Number of questions</source>
        <translation>题目数</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>编辑(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>撤销(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;New question</source>
        <translation>新建题目(&amp;N)</translation>
    </message>
    <message>
        <source>D&amp;uplicate question</source>
        <translation>复制题目(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Delete questions</source>
        <translation>删除题目(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation>查找(&amp;F)</translation>
    </message>
    <message>
        <source>Question &amp;list</source>
        <translation>题目列表(&amp;L)</translation>
    </message>
    <message>
        <source>The &amp;question</source>
        <translation>当前题目(&amp;Q)</translation>
    </message>
    <message>
        <source>F&amp;indings</source>
        <translation>检查结果(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Paper</source>
        <translation>试卷(&amp;P)</translation>
    </message>
    <message numerus="yes">
        <source>%n question(s)</source>
        <translation>
            <numerusform>共 %n 题</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n question(s) shown</source>
        <translation>
            <numerusform>显示 %1 题，共 %n 题</numerusform>
        </translation>
    </message>
    <message>
        <source>Question banks (*.mdb *.accdb);;All files (*)</source>
        <translation>题库 (*.mdb *.accdb);;所有文件 (*)</translation>
    </message>
    <message>
        <source>the column %1 of the table %2 (a kind of column the editor cannot write)</source>
        <translation>表 %2 的列 %1（编辑器无法写入这种列）</translation>
    </message>
    <message>
        <source>the file&apos;s own format (the editor writes Jet4 files)</source>
        <translation>文件原来的格式（编辑器写出的是 Jet4 文件）</translation>
    </message>
    <message>
        <source>the indexes and relationships of the file</source>
        <translation>文件中的索引和关系</translation>
    </message>
    <message>
        <source>the indexes of the table %1</source>
        <translation>表 %1 的索引</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>New &amp;bank</source>
        <translation>新建题库(&amp;B)</translation>
    </message>
    <message>
        <source>%1 bank…</source>
        <translation>%1 题库…</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>打开(&amp;O)…</translation>
    </message>
    <message>
        <source>Open &amp;recent</source>
        <translation>最近打开(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;as…</source>
        <translation>另存为(&amp;A)…</translation>
    </message>
    <message>
        <source>&amp;Import CSV folder…</source>
        <translation>导入 CSV 文件夹(&amp;I)…</translation>
    </message>
    <message>
        <source>&amp;Export CSV folder…</source>
        <translation>导出到 CSV 文件夹(&amp;E)…</translation>
    </message>
    <message>
        <source>&amp;Print paper…</source>
        <translation>打印试卷(&amp;P)…</translation>
    </message>
    <message>
        <source>Print &amp;whole bank…</source>
        <translation>打印整个题库(&amp;W)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>New bank</source>
        <translation>新题库</translation>
    </message>
    <message>
        <source>%1[*] — Question Bank Editor</source>
        <translation>%1[*] — 题库编辑器</translation>
    </message>
    <message>
        <source>The new bank</source>
        <translation>新题库</translation>
    </message>
    <message>
        <source>Unsaved edits</source>
        <translation>未保存的修改</translation>
    </message>
    <message>
        <source>%1 has edits that are not saved. Save them?</source>
        <translation>%1 有尚未保存的修改。要保存吗？</translation>
    </message>
    <message>
        <source>Open a bank</source>
        <translation>打开题库</translation>
    </message>
    <message>
        <source>Opening %1…</source>
        <translation>正在打开 %1…</translation>
    </message>
    <message>
        <source>The bank cannot be opened</source>
        <translation>无法打开题库</translation>
    </message>
    <message>
        <source>%1 cannot be opened.</source>
        <translation>无法打开 %1。</translation>
    </message>
    <message>
        <source>Opened %1.</source>
        <translation>已打开 %1。</translation>
    </message>
    <message>
        <source>Save the bank as</source>
        <translation>题库另存为</translation>
    </message>
    <message>
        <source>Save under a new name</source>
        <translation>以新文件名保存</translation>
    </message>
    <message>
        <source>Saving would lose what the editor cannot write back:
%1

Save the bank under a new name, so that this file keeps it.</source>
        <translation>保存会丢失编辑器无法写回的内容：
%1

请以新文件名保存题库，让原文件保留这些内容。</translation>
    </message>
    <message>
        <source>The new file will not hold what the editor cannot write back:
%1

The file it was opened from keeps it. Save?</source>
        <translation>新文件中不会有编辑器无法写回的内容：
%1

原来打开的文件仍保留这些内容。要保存吗？</translation>
    </message>
    <message>
        <source>Saving %1…</source>
        <translation>正在保存 %1…</translation>
    </message>
    <message>
        <source>The file changed on disk</source>
        <translation>文件已被改动</translation>
    </message>
    <message>
        <source>%1 was changed by someone else since it was opened. Saving over it would lose their changes, so it was not saved.

Save your bank under another name?</source>
        <translation>%1 在打开之后被别人改动过。覆盖它会丢失别人的修改，所以没有保存。

要把题库以另一个文件名保存吗？</translation>
    </message>
    <message>
        <source>The bank was not saved</source>
        <translation>题库没有保存</translation>
    </message>
    <message>
        <source>%1 was not saved.</source>
        <translation>%1 没有保存。</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>已保存 %1。</translation>
    </message>
    <message>
        <source>Import a CSV folder (config.csv and shiti.csv)</source>
        <translation>导入 CSV 文件夹（config.csv 和 shiti.csv）</translation>
    </message>
    <message>
        <source>Importing %1…</source>
        <translation>正在导入 %1…</translation>
    </message>
    <message>
        <source>The folder cannot be imported</source>
        <translation>无法导入该文件夹</translation>
    </message>
    <message>
        <source>Imported with warnings</source>
        <translation>导入完成，但有警告</translation>
    </message>
    <message>
        <source>Export the bank into a CSV folder</source>
        <translation>把题库导出到 CSV 文件夹</translation>
    </message>
    <message>
        <source>Exporting to %1…</source>
        <translation>正在导出到 %1…</translation>
    </message>
    <message>
        <source>The bank was not exported</source>
        <translation>题库没有导出</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>已导出到 %1。</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>撤销(&amp;U) %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>重做(&amp;R) %1</translation>
    </message>
</context>
<context>
    <name>mx::editor::PaperLayout</name>
    <message>
        <source>The printer or the file cannot be written.</source>
        <translation>无法写入打印机或文件。</translation>
    </message>
</context>
<context>
    <name>mx::editor::PaperPanel</name>
    <message>
        <source>Paper</source>
        <translation>试卷</translation>
    </message>
    <message>
        <source>&amp;New draw</source>
        <translation>重新抽题(&amp;N)</translation>
    </message>
    <message>
        <source>Draw a new paper</source>
        <translation>重新抽一份试卷</translation>
    </message>
    <message>
        <source>About the paper</source>
        <translation>试卷说明</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>题号</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>题型</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>答案</translation>
    </message>
    <message>
        <source>Questions of the paper</source>
        <translation>试卷中的题目</translation>
    </message>
    <message numerus="yes">
        <source>%n question(s) drawn.</source>
        <translation>
            <numerusform>抽出 %n 题。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mx::editor::PaperPreview</name>
    <message>
        <source>The config row&apos;s ksmode is neither km1 nor km4, so the exam draws no paper.</source>
        <translation>config 行的 ksmode 既不是 km1 也不是 km4，考试程序不会抽题。</translation>
    </message>
</context>
<context>
    <name>mx::editor::PrintCommand</name>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 需要一个值。</translation>
    </message>
    <message>
        <source>--papers wants a whole number from 1 to %1; got &quot;%2&quot;.</source>
        <translation>--papers 需要 1 到 %1 之间的整数，得到的是“%2”。</translation>
    </message>
    <message>
        <source>--page-size is A4 or Letter; got &quot;%1&quot;.</source>
        <translation>--page-size 只能是 A4 或 Letter，得到的是“%1”。</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot; for --print-pdf.</source>
        <translation>--print-pdf 不认识选项“%1”。</translation>
    </message>
    <message>
        <source>--print-pdf needs the PDF file to write.</source>
        <translation>--print-pdf 需要指定要写入的 PDF 文件。</translation>
    </message>
    <message>
        <source>--print-pdf needs the bank file to print from.</source>
        <translation>--print-pdf 需要指定要打印的题库文件。</translation>
    </message>
    <message>
        <source>--print-pdf prints from one bank file; got %1.</source>
        <translation>--print-pdf 只能从一个题库文件打印，得到的是 %1。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>mx::editor::PrintDialog</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Print paper</source>
        <translation>打印试卷</translation>
    </message>
    <message>
        <source>Print whole bank</source>
        <translation>打印整个题库</translation>
    </message>
    <message>
        <source>Number of papers</source>
        <translation>试卷份数</translation>
    </message>
    <message>
        <source>&amp;Papers:</source>
        <translation>试卷份数(&amp;P)：</translation>
    </message>
    <message>
        <source>new seeds for every paper</source>
        <translation>每份试卷使用新的种子</translation>
    </message>
    <message>
        <source>Seeds of the first paper</source>
        <translation>第一份试卷的种子</translation>
    </message>
    <message>
        <source>Three numbers separated by commas, as printed on a paper, draw that paper again.</source>
        <translation>填入试卷上印的三个以逗号分隔的数，即可再抽出同一份试卷。</translation>
    </message>
    <message>
        <source>&amp;Seeds of paper 1:</source>
        <translation>试卷 1 的种子(&amp;S)：</translation>
    </message>
    <message>
        <source>An &amp;answer sheet after each paper</source>
        <translation>每份试卷后附答题卡(&amp;A)</translation>
    </message>
    <message>
        <source>Answer &amp;keys after the papers</source>
        <translation>试卷后附答案(&amp;K)</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>纸张大小</translation>
    </message>
    <message>
        <source>Page si&amp;ze:</source>
        <translation>纸张大小(&amp;Z)：</translation>
    </message>
    <message>
        <source>Pre&amp;view…</source>
        <translation>预览(&amp;V)…</translation>
    </message>
    <message>
        <source>P&amp;rint…</source>
        <translation>打印(&amp;R)…</translation>
    </message>
    <message>
        <source>Export P&amp;DF…</source>
        <translation>导出 PDF(&amp;D)…</translation>
    </message>
    <message>
        <source>Laying out the papers…</source>
        <translation>正在排版试卷…</translation>
    </message>
    <message>
        <source>Laying out the bank…</source>
        <translation>正在排版题库…</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>导出 PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>mx::editor::QuestionForm</name>
    <message>
        <source>Question</source>
        <translation>题目</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>&amp;Id:</source>
        <translation>编号(&amp;I)：</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>题型</translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation>题型(&amp;T)：</translation>
    </message>
    <message>
        <source>Question text</source>
        <translation>题目内容</translation>
    </message>
    <message>
        <source>&amp;Question:</source>
        <translation>题目(&amp;Q)：</translation>
    </message>
    <message>
        <source>Option A</source>
        <translation>选项 A</translation>
    </message>
    <message>
        <source>Option B</source>
        <translation>选项 B</translation>
    </message>
    <message>
        <source>Option C</source>
        <translation>选项 C</translation>
    </message>
    <message>
        <source>Option D</source>
        <translation>选项 D</translation>
    </message>
    <message>
        <source>&amp;A:</source>
        <translation>选项 A(&amp;A)：</translation>
    </message>
    <message>
        <source>&amp;B:</source>
        <translation>选项 B(&amp;B)：</translation>
    </message>
    <message>
        <source>&amp;C:</source>
        <translation>选项 C(&amp;C)：</translation>
    </message>
    <message>
        <source>&amp;D:</source>
        <translation>选项 D(&amp;D)：</translation>
    </message>
    <message>
        <source>Fill in 正确 and 错误</source>
        <translation>填入“正确”和“错误”</translation>
    </message>
    <message>
        <source>Fill in 正确 and 错误 as the options</source>
        <translation>把“正确”和“错误”填为选项</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>答案 %1</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>答案</translation>
    </message>
    <message>
        <source>Ans&amp;wer:</source>
        <translation>答案(&amp;W)：</translation>
    </message>
    <message>
        <source>Picture file name</source>
        <translation>图片文件名</translation>
    </message>
    <message>
        <source>C&amp;hoose…</source>
        <translation>选择(&amp;H)…</translation>
    </message>
    <message>
        <source>Choose a picture file</source>
        <translation>选择图片文件</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>移除(&amp;V)</translation>
    </message>
    <message>
        <source>Remove the picture from the question</source>
        <translation>从题目中移除图片</translation>
    </message>
    <message>
        <source>&amp;Picture:</source>
        <translation>图片(&amp;P)：</translation>
    </message>
    <message>
        <source>Picture as the exam shows it</source>
        <translation>考试程序显示的图片</translation>
    </message>
    <message>
        <source>Explanation id</source>
        <translation>讲解编号</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>E&amp;xplanation id:</source>
        <translation>讲解编号(&amp;X)：</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Id %1 is taken by another question.</source>
        <translation>编号 %1 已被另一道题使用。</translation>
    </message>
    <message>
        <source>Change id</source>
        <translation>修改编号</translation>
    </message>
    <message>
        <source>Change type</source>
        <translation>修改题型</translation>
    </message>
    <message>
        <source>Edit question text</source>
        <translation>修改题目内容</translation>
    </message>
    <message>
        <source>Edit option %1</source>
        <translation>修改选项 %1</translation>
    </message>
    <message>
        <source>Change answer</source>
        <translation>修改答案</translation>
    </message>
    <message>
        <source>Change picture</source>
        <translation>修改图片</translation>
    </message>
    <message>
        <source>Change explanation id</source>
        <translation>修改讲解编号</translation>
    </message>
    <message>
        <source>Save the bank first: its pictures go into the folder beside it.</source>
        <translation>请先保存题库：图片要放进题库旁边的文件夹。</translation>
    </message>
    <message>
        <source>Choose a picture</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>Pictures the exam shows (*.jpg *.jpeg *.bmp *.gif *.ico *.cur *.pcx);;All files (*)</source>
        <translation>考试程序能显示的图片 (*.jpg *.jpeg *.bmp *.gif *.ico *.cur *.pcx);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>mx::editor::QuestionListModel</name>
    <message>
        <source>True/false</source>
        <translation>判断题</translation>
    </message>
    <message>
        <source>Single choice</source>
        <translation>单选题</translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation>多选题</translation>
    </message>
    <message>
        <source>Has a finding</source>
        <translation>有检查结果</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>编号</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>题型</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>题目</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>答案</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Explanation</source>
        <translation>讲解</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>检查结果</translation>
    </message>
</context>
<context>
    <name>mx::editor::QuestionPicture</name>
    <message>
        <source>Save the bank to see its pictures.</source>
        <translation>保存题库后才能看到图片。</translation>
    </message>
    <message>
        <source>The name leads out of the picture folder: the exam shows nothing.</source>
        <translation>这个文件名指向图片文件夹之外：考试程序不会显示。</translation>
    </message>
    <message>
        <source>No such file in the picture folder: the exam shows nothing.</source>
        <translation>图片文件夹中没有这个文件：考试程序不会显示。</translation>
    </message>
    <message>
        <source>The picture cannot be read.</source>
        <translation>无法读取这张图片。</translation>
    </message>
    <message>
        <source>The file is larger than 32 MiB: the exam shows nothing.</source>
        <translation>文件超过 32 MiB：考试程序不会显示。</translation>
    </message>
    <message>
        <source>The picture is larger than the exam shows: nothing is shown.</source>
        <translation>图片尺寸超过考试程序能显示的大小：不会显示。</translation>
    </message>
    <message>
        <source>Not a picture the exam shows (JPEG, BMP, GIF, icon, cursor or PCX).</source>
        <translation>不是考试程序能显示的图片（JPEG、BMP、GIF、图标、光标或 PCX）。</translation>
    </message>
    <message>
        <source>The picture is damaged: the exam shows nothing.</source>
        <translation>图片已损坏：考试程序不会显示。</translation>
    </message>
    <message>
        <source>The picture folder cannot be made: %1</source>
        <translation>无法建立图片文件夹：%1</translation>
    </message>
    <message>
        <source>The picture cannot be copied: %1</source>
        <translation>无法复制图片：%1</translation>
    </message>
</context>
<context>
    <name>mx::editor::RecoveryKeeper</name>
    <message>
        <source>a new bank</source>
        <translation>一个新题库</translation>
    </message>
    <message>
        <source>Recover unsaved edits</source>
        <translation>恢复未保存的修改</translation>
    </message>
    <message>
        <source>The editor ended without saving the edits of %1 (last written %2). Recover them?</source>
        <translation>编辑器上次没有保存 %1 的修改就结束了（最后记录于 %2）。要恢复这些修改吗？</translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation>恢复(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>丢弃(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>以后再说(&amp;L)</translation>
    </message>
</context>
<context>
    <name>mx::editor::RecoveryStore</name>
    <message>
        <source>Cannot make the folder %1 for recovered work: %2</source>
        <translation>无法创建保存恢复内容的文件夹 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>Another editor has taken this recovered work over.</source>
        <translation>另一个编辑器已经接管了这份恢复内容。</translation>
    </message>
    <message>
        <source>Cannot take over the recovered work %1: %2</source>
        <translation>无法接管恢复内容 %1：%2</translation>
    </message>
</context>
</TS>
