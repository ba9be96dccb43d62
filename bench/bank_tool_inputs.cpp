// Writes the CSV files of a question bank of N questions into DIR (config.csv, shiti.csv,
// and the pictures they name in DIR/picture, all links to one small JPEG file), for timing
// `mockexam-bank build`, `export` and `check` on banks of any size:
//   bank_tool_inputs N DIR
// The questions look like a real bank's: 40% true/false, 50% single and 10% multiple
// choice, titles of a few dozen Chinese characters, options, a picture name now and then.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bank_tool_inputs N DIR\n");
        return 2;
    }
    const long rows = std::strtol(argv[1], nullptr, 10);
    if (rows <= 0) {
        std::fprintf(stderr, "bank_tool_inputs: N must be a positive number\n");
        return 2;
    }
    const std::filesystem::path dir(argv[2]);
    std::filesystem::create_directories(dir / "picture");
    const std::filesystem::path picture = dir / "picture" / "pic1.jpg";
    std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0", 4) << "jpeg";
    std::ofstream config(dir / "config.csv", std::ios::binary);
    config << "ksmode,explaindate,title\r\nkm1,2023-03-15,模拟考试\r\n";
    std::ofstream shiti(dir / "shiti.csv", std::ios::binary);
    shiti << "id,type,title,item1,item2,item3,item4,picture,answer,explainid\r\n";
    const std::string stem = "驾驶机动车在道路上行驶时，遇到下列哪种情况应当减速慢行并注意观察";
    for (long i = 0; i < rows; ++i) {
        const long id = i + 1;
        const int slot = static_cast<int>(i % 10);
        const int type = slot < 4 ? 0 : slot < 9 ? 1 : 2;
        const std::string tag = std::to_string(id);
        const bool judge = type == 0;
        const long answer = judge ? 1 + id % 2 : type == 1 ? 1 + id % 4 : 134;
        shiti << id << ',' << type << ",第" << tag << "题：" << stem << ','
              << (judge ? std::string("正确") : "选项一：前方路口有行人" + tag) << ','
              << (judge ? std::string("错误") : "选项二：前方有车辆停放" + tag) << ','
              << (judge ? std::string() : "选项三：道路狭窄" + tag) << ','
              << (judge ? std::string() : "选项四：以上都是" + tag) << ','
              << (i % 7 == 0 ? "pic" + tag + ".jpg" : std::string()) << ',' << answer << ',' << id
              << "\r\n";
        if (i % 7 == 0 && id != 1) {
            std::error_code error;
            std::filesystem::create_hard_link(picture, dir / "picture" / ("pic" + tag + ".jpg"),
                                              error);
            if (error && error != std::errc::file_exists) {
                std::fprintf(stderr, "bank_tool_inputs: %s\n", error.message().c_str());
                return 1;
            }
        }
    }
    shiti.close();
    config.close();
    if (!shiti || !config) {
        std::fprintf(stderr, "bank_tool_inputs: cannot write into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
