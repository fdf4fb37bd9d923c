#pragma once

#include <QtTest/QTest>

// The tests of one folder share one program: building and linking a program per test cost more than compiling
// the tests themselves. Each test registers its entry under its CTest name, and the program's main runs the
// entry named by its first argument; CTest starts one process per test, as it did with a program each, so
// no test sees another's application object, session or dialog answers.
using TPrincipalDeTeste = int (*)(int argc, char **argv);
bool RegistrarPrincipalDeTeste(const char *ANome, TPrincipalDeTeste APrincipal);

// A test's own main (its own application class, environment or several classes), written as the body that
// follows: QUELVORA_PRINCIPAL_DE_TESTE(tst_x) { ... return QTest::qExec(...); }
#define QUELVORA_PRINCIPAL_DE_TESTE(nome)                                                                    \
    static int QuelvoraPrincipal_##nome(int argc, char **argv);                                              \
    [[maybe_unused]] static const bool QuelvoraRegistrado_##nome =                                           \
        RegistrarPrincipalDeTeste(#nome, &QuelvoraPrincipal_##nome);                                         \
    static int QuelvoraPrincipal_##nome(int argc, char **argv)

// The body of QTEST_MAIN and its kin, as a registered main.
#define QUELVORA_PRINCIPAL_DE_TESTE_(nome, Classe, ...)                                                      \
    QUELVORA_PRINCIPAL_DE_TESTE(nome)                                                                        \
    {                                                                                                        \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<Classe>();                                       \
        __VA_ARGS__                                                                                          \
        Classe tc;                                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// QTEST_MAIN: the application its program links (QApplication where there are widgets).
#define QUELVORA_TESTE_MAIN(nome, Classe) QUELVORA_PRINCIPAL_DE_TESTE_(nome, Classe, QTEST_MAIN_SETUP())
// QTEST_GUILESS_MAIN: a QCoreApplication.
#define QUELVORA_TESTE_GUILESS_MAIN(nome, Classe)                                                            \
    QUELVORA_PRINCIPAL_DE_TESTE_(nome, Classe, QTEST_QAPP_SETUP(QCoreApplication))
// QTEST_APPLESS_MAIN: no application object at all.
#define QUELVORA_TESTE_APPLESS_MAIN(nome, Classe) QUELVORA_PRINCIPAL_DE_TESTE_(nome, Classe, )
