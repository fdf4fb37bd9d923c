#include "framework/domain/documento.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"

#include <QStringView>

#include <array>
#include <span>

namespace {

constexpr std::array PesosCPF1{10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array PesosCPF2{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array PesosCNPJ1{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array PesosCNPJ2{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool EhDigito(QChar AChar)
{
    return AChar >= QLatin1Char('0') && AChar <= QLatin1Char('9');
}

bool EhLetraMaiuscula(QChar AChar)
{
    return AChar >= QLatin1Char('A') && AChar <= QLatin1Char('Z');
}

// Every white space Unicode knows (QChar::isSpace: tabs, line breaks and every space separator), so a
// number pasted from a web page with non-breaking spaces still cleans up.
QString SemEspacos(const QString &ATexto)
{
    QString resultado;
    resultado.reserve(ATexto.size());
    for (const QChar c : ATexto) {
        if (!c.isSpace())
            resultado += c;
    }
    return resultado;
}

// Letters count from their code minus 48 ("A" = 17), which is how the alphanumeric CNPJ extends the
// numeric rule without changing the value of any digit.
QChar DigitoVerificador(QStringView ATexto, std::span<const int> APesos)
{
    int soma = 0;
    for (size_t i = 0; i < APesos.size(); ++i)
        soma += (ATexto.at(qsizetype(i)).unicode() - 48) * APesos[i];
    const int resto = soma % 11;
    return QChar(u'0' + (resto < 2 ? 0 : 11 - resto));
}

// A run of one repeated character passes the arithmetic for some lengths ("00000000000") and is never a real
// number.
bool TodosIguais(QStringView ATexto)
{
    for (const QChar c : ATexto) {
        if (c != ATexto.front())
            return false;
    }
    return true;
}

bool CPFLimpoValido(QStringView ACPF)
{
    if (ACPF.size() != 11 || TodosIguais(ACPF))
        return false;
    for (const QChar c : ACPF) {
        if (!EhDigito(c))
            return false;
    }
    return ACPF.at(9) == DigitoVerificador(ACPF, PesosCPF1) &&
           ACPF.at(10) == DigitoVerificador(ACPF, PesosCPF2);
}

bool CNPJLimpoValido(QStringView ACNPJ)
{
    if (ACNPJ.size() != 14 || TodosIguais(ACNPJ))
        return false;
    for (qsizetype i = 0; i < 12; ++i) {
        if (!EhDigito(ACNPJ.at(i)) && !EhLetraMaiuscula(ACNPJ.at(i)))
            return false;
    }
    return EhDigito(ACNPJ.at(12)) && EhDigito(ACNPJ.at(13)) &&
           ACNPJ.at(12) == DigitoVerificador(ACNPJ, PesosCNPJ1) &&
           ACNPJ.at(13) == DigitoVerificador(ACNPJ, PesosCNPJ2);
}

bool TemSubstituto(const QString &ATexto)
{
    for (const QChar c : ATexto) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

QString LimparDocumento(const QString &ATexto)
{
    QString resultado;
    resultado.reserve(ATexto.size());
    for (const QChar c : ATexto) {
        if (!c.isSpace() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('/'))
            resultado += c;
    }
    return MaiusculasASCII(resultado);
}

bool EhCPFValido(const QString &ATexto)
{
    return CPFLimpoValido(LimparDocumento(ATexto));
}

bool EhCNPJValido(const QString &ATexto)
{
    return CNPJLimpoValido(LimparDocumento(ATexto));
}

int ClassificarDocumento(const QString &ATexto)
{
    const QString documento = LimparDocumento(ATexto);
    if (documento.isEmpty())
        return 0;
    if (CPFLimpoValido(documento))
        return 1;
    if (CNPJLimpoValido(documento))
        return 2;
    return 3;
}

QString NormalizarDocumentoEstrangeiro(const QString &ATexto)
{
    return MaiusculasASCII(SemEspacos(ATexto));
}

bool EhDocumentoEstrangeiroValido(const QString &ATexto)
{
    static const QString pontuacao = QStringLiteral("()+-./:");
    const QString documento = NormalizarDocumentoEstrangeiro(ATexto);
    if (documento.size() < 5 || documento.size() > 20)
        return false;
    for (const QChar c : documento) {
        if (!EhDigito(c) && !EhLetraMaiuscula(c) && !pontuacao.contains(c))
            return false;
    }
    return true;
}

QString FormatarDocumento(const QString &ACPFouCNPJ, const QString &ADocumentoEstrangeiro)
{
    const QString c = LimparDocumento(ACPFouCNPJ);
    // The groups are cut by position; a character outside the BMP would be cut in half and shown as garbage,
    // so such a text is shown as it stands.
    if (!TemSubstituto(c)) {
        if (c.size() == 11)
            return Formatar(QStringLiteral("CPF %s.%s.%s-%s"), c.mid(0, 3), c.mid(3, 3), c.mid(6, 3),
                            c.mid(9, 2));
        if (c.size() == 14)
            return Formatar(QStringLiteral("CNPJ %s.%s.%s/%s-%s"), c.mid(0, 2), c.mid(2, 3), c.mid(5, 3),
                            c.mid(8, 4), c.mid(12, 2));
    }
    if (!c.isEmpty())
        return c;
    if (!TextoVazioOuBranco(ADocumentoEstrangeiro))
        return QStringLiteral("Estrangeiro ") + Trim(ADocumentoEstrangeiro);
    return QString();
}
