#pragma once

#include <optional>
#include <span>
#include <string>

// What the command line of slau asks for: at most a data file to read at
// start-up.
struct SlauArguments {
  std::optional<std::string> file;
};

inline constexpr const char* kSlauUsage =
    "Использование: slau [ФАЙЛ]\n"
    "Подробнее: slau --help\n";

inline constexpr const char* kSlauHelp =
    "Использование: slau [ФАЙЛ]\n"
    "Решение систем линейных алгебраических уравнений A·X = B методом Гаусса\n"
    "с выбором главного элемента по всей матрице, в 80-битной точности.\n"
    "\n"
    "  ФАЙЛ         файл данных; он читается при запуске, как после выбора\n"
    "               файла командой «Прочесть из файла»\n"
    "  --help       показать эту справку и выйти\n"
    "  --version    показать версию программы и выйти\n"
    "\n"
    "Файл данных — простой текст: в первой строке порядок системы n и число\n"
    "столбцов правой части m, затем по строке на каждую строку матрицы A с её\n"
    "правыми частями; числа разделены пробелами, десятичный знак — точка.\n"
    "Файл, имя которого начинается с «--», указывается как «./--имя».\n"
    "\n"
    "Справка по окну программы — клавиша F1. Решение без окна: slau-solve.\n";

// The arguments after the program's name (those of Qt taken out), or nothing
// when they are not the usage line's: an option, or more than one file. A
// file whose name starts with "--" is given as "./--name".
std::optional<SlauArguments> ParseSlauArguments(std::span<const char* const> arguments);
