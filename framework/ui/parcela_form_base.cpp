/*
 * Builds and reads the fields of an instalment dialog: an optional number, a due date and a value.
 * The texts given to the constructor decide the layout, since a blank number label leaves that
 * field out and its pointers null. The typed values are read through the same methods the
 * validation rules call, so a value that passes its rule is the one a derived dialog gets back.
 */
#include "framework/ui/parcela_form_base.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/domain/leitura_numero.h"
#include "framework/ui/campo.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int CasasValorParcela = 2;

} // namespace

TfrmParcelaBase::TfrmParcelaBase(QWidget *AOwner, const TTextosParcelaForm &ATextos)
    : TfrmFormBaseAuxiliar(AOwner)
    , FTextos(ATextos)
{}

void TfrmParcelaBase::CriarControles()
{
    TfrmFormBaseAuxiliar::CriarControles();
    // The width is fixed here and the height is the one the base has set, so the base has to run
    // first.
    setFixedSize(571, height());
    TPainelSuperficie *conteudo = pnlConteudoPrincipal();
    conteudo->setFixedHeight(88 + 12);
    // Two fields share the row in halves; with the number, three share it in thirds (four columns each).
    const bool comNumero = !FTextos.RotuloNumero.isEmpty();
    // Each row ends at 547, leaving 24 of the 571 on the right, as on the left. In thirds: 24 +
    // 158 = 182, a gap of 24, 206 + 159 = 365, a gap of 24, 389 + 158 = 547. In halves the gap is
    // 32: 24 + 245 = 269, then 301 + 246 = 547.
    const QList<int> esquerdas = comNumero ? QList<int>{24, 206, 389} : QList<int>{24, 301};
    const QList<int> larguras = comNumero ? QList<int>{158, 159, 158} : QList<int>{245, 246};
    int coluna = 0;
    // Takes the next column at each call, so the order of the calls is the order on screen, and
    // there must be no more calls than columns in the lists.
    const auto Colocar = [&](QLabel *ARotulo, QWidget *ACampo) {
        ARotulo->setGeometry(esquerdas.at(coluna), 12, larguras.at(coluna), 20);
        ACampo->setGeometry(esquerdas.at(coluna), 36, larguras.at(coluna), 36);
        ++coluna;
    };
    if (comNumero) {
        lblNumero = Nomeado(new QLabel(FTextos.RotuloNumero, conteudo), "lblNumero");
        edtNumero = Nomeado(new TCampoTexto(conteudo), "edtNumero");
        edtNumero->DefinirLimiteDigitacao(20);
        Colocar(lblNumero, edtNumero);
    }
    lblVencimento = Nomeado(new QLabel(FTextos.RotuloVencimento, conteudo), "lblVencimento");
    dtpVencimento = Nomeado(new TCampoData(conteudo), "dtpVencimento");
    Colocar(lblVencimento, dtpVencimento);
    lblValor = Nomeado(new QLabel(FTextos.RotuloValor, conteudo), "lblValor");
    edtValor = Nomeado(new TCampoTexto(conteudo), "edtValor");
    Colocar(lblValor, edtValor);
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TfrmParcelaBase::AoCriar()
{
    TfrmFormBaseAuxiliar::AoCriar();
    AplicarAzulDeAcao(FTextos.Subtitulo);
    CriarReguaConteudo();
}

void TfrmParcelaBase::MostrarVencimentoEValor(const QDate &AVencimento, const TNumeroDecimal &AValor)
{
    dtpVencimento->setDate(AVencimento.isValid() ? AVencimento : QDate::currentDate());
    edtValor->setText(TextoExibicao(AValor, CasasValorParcela, FormatSettings()));
}

QString TfrmParcelaBase::NumeroDigitado() const
{
    return edtNumero ? Trim(edtNumero->text()) : QString();
}

QDate TfrmParcelaBase::VencimentoDigitado() const
{
    return dtpVencimento->date();
}

std::optional<TNumeroDecimal> TfrmParcelaBase::ValorDigitado() const
{
    TOpcoesLeituraNumero opcoes;
    opcoes.CasasMaximas = CasasValorParcela;
    opcoes.PermiteNegativo = false;
    std::optional<TNumeroDecimal> valor;
    // A successful read can still leave no value, so that is tested before the value is compared
    // with zero.
    if (!TentarLerNumeroDigitado(Trim(edtValor->text()), FormatSettings(), opcoes, valor) || !valor ||
        *valor <= TNumeroDecimal::Zero())
        return std::nullopt;
    return valor;
}

void TfrmParcelaBase::ConfigurarValidacao()
{
    TfrmFormBaseAuxiliar::ConfigurarValidacao();
    // The rule is added only when the field was created; the captured this is read when the rule
    // runs, not now.
    if (edtNumero)
        Validacao()->Regra(edtNumero, FTextos.MensagemNumero, [this] { return !NumeroDigitado().isEmpty(); });
    Validacao()->Regra(edtValor, FTextos.MensagemValor, [this] { return ValorDigitado().has_value(); });
}
