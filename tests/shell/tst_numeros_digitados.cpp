// The same texts typed into every number field of the document dialogs and headers, as a person types them
// (pt-BR), against the API simulator: each field reads a text as every other field reads it, then applies its
// own limits (sign, zero, decimals, maximum, blank), and a text that could be a thousands group is never read
// as a fraction. A dialog is confirmed after the one field changed; what it hands back is the field's number.
#include "apps/quelvora_erp/paginas_programa.h"
#include "framework/base/formato_regional.h"
#include "framework/domain/leitura_numero.h"
#include "framework/domain/plataforma.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/form_base_auxiliar.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_edicao.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "purchasing-stock/compra_entrada_parcela_form.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_item_form.h"
#include "purchasing-stock/compra_pedido_item_regras.h"
#include "purchasing-stock/compra_pedido_parcela_form.h"
#include "purchasing-stock/compra_pedido_regras.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "sales/regras_venda.h"
#include "sales/venda_cabecalho.h"
#include "sales/venda_item_form.h"
#include "sales/venda_orcamento_item_form.h"
#include "sales/venda_parcela_form.h"
#include "sales/venda_pedido_item_form.h"
#include "sales/venda_tipos.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/shell/venda_simulada_teste.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/numeros_digitados_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace tst_numeros_digitados {

namespace {

// Builds a decimal from text with a point as separator, whatever the regional format, and without
// passing through a binary floating-point value.
TNumeroDecimal D(const char *ATexto)
{
    return TNumeroDecimal::DeTextoInvariante(QString::fromLatin1(ATexto));
}

// The one form in which numbers are compared here. It does not depend on the regional format, so
// the typed text and the text read back cannot be confused.
QString Texto(const TNumeroDecimal &AValor)
{
    return AValor.ParaTextoInvariante();
}

// Replaces a field's content with real key strokes, so the field's own key handling and validation
// take part. Setting the text directly would bypass them.
void Redigitar(QWidget *ACampo, const QString &ATexto)
{
    // The keys go to whatever holds the focus, not to ACampo itself, so the focus has to be moved
    // first.
    ACampo->setFocus(Qt::TabFocusReason);
    TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
    // Typing would replace the selection by itself, but an empty ATexto types nothing; without
    // this key the blank case would keep the old value.
    TeclaNoFoco(Qt::Key_Delete);
    DigitarNoFocoQualquer(ATexto);
}

// The message boxes a dialog raised while a text was typed into it: none is the rule, an unreadable number is
// marked on its field.
QStringList GCaixasAoDigitar;
// What the field's mark said of a number past the digits a typed number holds, when it said anything but so.
QStringList GMarcasDeNumeroLongo;

// Runs AExecutar, which opens one dialog through the seam: AAntes prepares it, the text goes into ACampo and
// Confirmar is clicked. Answers whether the dialog took it (closed accepted).
bool ConfirmarCom(const std::function<bool()> &AExecutar, const char *ACampo, const QString &ATexto,
                  const std::function<void(QDialog *)> &AAntes = {})
{
    // Installed only while this function runs, so each text starts with its own script and its own
    // list of recorded calls.
    TDialogosRoteirizadosInstalados dialogos;
    // Tells a dialog that refused the text from one that did not open, since both can end in
    // false.
    bool aberto = false;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        auto *dialogo = qobject_cast<TfrmFormBaseAuxiliar *>(ADialogo);
        // Typing needs an active window. An unexpected dialog or one that cannot be activated is
        // rejected, and aberto stays false.
        if (!dialogo || !AtivarDialogo(dialogo))
            return int(QDialog::Rejected);
        aberto = true;
        if (AAntes)
            AAntes(dialogo);
        // Drops what was recorded while the dialog opened and AAntes ran, so the boxes collected
        // next come from typing alone.
        dialogos->Limpar();
        Redigitar(Controle<QWidget>(dialogo, ACampo), ATexto);
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            GCaixasAoDigitar.append(chamada.Texto);
        // Marks where the calls made by the click begin; the earlier ones were already collected
        // as typing boxes.
        const qsizetype caixasAntes = dialogos->Chamadas().size();
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        // A number with too many digits has to be refused with its own message. The check runs
        // right after the click, while the dialog and its marks still exist.
        if (NumeroDigitadoLongoDemais(ATexto, FormatSettings())) {
            const QString marcas = MarcasComMensagens(dialogo);
            const QString esperada = QString::fromLatin1(ACampo) + u": "_s + MensagemNumeroLongoDemais();
            // A dialog that refuses at Confirmar with a box of its own (the settlement with the supplier)
            // tells it there; every other one on the field's mark.
            QStringList caixas;
            // Takes only the boxes raised since the click on Confirmar.
            for (qsizetype i = caixasAntes; i < dialogos->Chamadas().size(); ++i)
                caixas.append(dialogos->Chamadas().at(i).Texto);
            // The marks are split and compared whole, so a longer message that merely contains the
            // expected one does not pass. What was found instead is kept for the test's report.
            if (!marcas.split(u" / "_s).contains(esperada) && !caixas.contains(MensagemNumeroLongoDemais()))
                GMarcasDeNumeroLongo.append(marcas + caixas.join(u" / "_s));
        }
        // A dialog still on screen after the click has refused the text. Its result is not used
        // then; it counts as rejected.
        const int resultado = dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        // A refused dialog would otherwise stay visible after the scripted answer returns.
        dialogo->hide();
        return resultado;
    });
    // The callback above runs inside this call, when the dialog is about to be shown modally, so
    // aberto is settled by the time it returns.
    const bool aceito = AExecutar();
    if (!aberto)
        qWarning("o diálogo não abriu");
    return aceito;
}

// A dialog's field: its text confirmed, what the record took from it.
template<class TRegistro>
std::function<QString(const QString &)>
CampoDeDialogo(std::function<TRegistro()> ARegistro, std::function<bool(TRegistro &)> AExecutar,
               const char *ACampo, std::function<QString(const TRegistro &)> ALido,
               std::function<void(QDialog *)> AAntes = {})
{
    // Captures by copy because the function is kept in the static list of Campos() long after this
    // call. ACampo is copied as a pointer only, so it must be a string literal or live as long.
    return [=](const QString &ATexto) {
        // A new record for each text; otherwise a number accepted earlier could show up as the
        // result of a later one.
        TRegistro registro = ARegistro();
        // The record is read only after acceptance. After a refusal it may still hold its starting
        // number, which would look like a reading.
        if (!ConfirmarCom([&] { return AExecutar(registro); }, ACampo, ATexto, AAntes))
            return CRecusado;
        return ALido(registro);
    };
}

// The sale's, the quote's and the order's line dialogs over the simulator's coffee, a stored line of 3 at the
// table price.
template<class TItem>
std::function<QString(const QString &)> CampoLinhaVenda(const char *ACampo,
                                                        std::function<QString(const TItem &)> ALido,
                                                        bool ADescontoPorItem = false)
{
    return [=](const QString &ATexto) {
        // The simulated sale is built anew for each text, so nothing typed before affects the next
        // dialog.
        const TVendaSimulada venda(true);
        TVendaOpcoesEPadroes contexto = venda.Contexto;
        // Changes only the local copy of the context; the percentage field is tested with the
        // discount given per item.
        if (ADescontoPorItem)
            contexto.FormaAplicacaoDesconto = CFormaDescontoPorItem;
        TItem item = CafeNaLinha<TItem>(venda);
        // Starts the line with no discount: the sold price equals the table price.
        item.PrecoVendido = item.PrecoTabela;
        // Raises the line's own discount ceiling to 100, the same maximum that Campos() states for
        // the percentage field.
        item.DescontoMaximo = TNumeroDecimal::DeInteiro(100);
        const auto executar = [&] {
            // The branch is chosen at compile time because the three forms take different
            // arguments; the order's also needs the bonus reasons. A type that is neither of the
            // first two ends up in the order's branch.
            if constexpr (std::is_same_v<TItem, TVendaItem>)
                return TVendaItemForm::Executar(nullptr, venda.Fonte, contexto, item, false);
            else if constexpr (std::is_same_v<TItem, TVendaOrcamentoItem>)
                return TVendaOrcamentoItemForm::Executar(nullptr, venda.Fonte, contexto, item, false);
            else
                return TVendaPedidoItemForm::Executar(nullptr, venda.Fonte, contexto,
                                                      contexto.MotivosBonificacao, item, false);
        };
        if (!ConfirmarCom(executar, ACampo, ATexto))
            return CRecusado;
        return ALido(item);
    };
}

// A line of screws sold by the kilo (2 decimals), the product every purchase and stock line here holds.
template<class TLinha>
TLinha ParafusoEmQuilos()
{
    // Fills only the members that the three record types have in common; quantity, price and cost
    // are left to the callers.
    TLinha linha;
    linha.IdProduto = 42;
    linha.CodigoInterno = u"SKU-42"_s;
    linha.DescricaoProduto = u"Parafuso sextavado"_s;
    linha.IdProdutoApresentacao = 421;
    linha.DescricaoApresentacao = u"Quilo"_s;
    linha.SiglaUnidadeMedida = u"KG"_s;
    // Has to agree with Positivo(2) on the quantity fields in Campos(). Changing one without the
    // other makes the expected readings wrong.
    linha.CasasDecimaisQuantidade = 2;
    linha.FatorConversao = TNumeroDecimal::DeInteiro(1);
    return linha;
}

TCompraPedidoItem ItemPedidoCompra()
{
    auto item = ParafusoEmQuilos<TCompraPedidoItem>();
    item.Sequencia = 1;
    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
    // The conversion factor is 1, so 3 in the presentation is also 3 in the base unit.
    item.QuantidadeBase = item.QuantidadeApresentacao;
    item.PrecoUnitario = TNumeroDecimal::DeInteiro(10);
    return item;
}

// A plain stored line of the goods receipt, 3 kg received of 3 invoiced.
TCompraEntradaLinha LinhaEntrada()
{
    auto linha = ParafusoEmQuilos<TCompraEntradaLinha>();
    // Must be one of the locations that ExecutarLinhaEntrada offers to the dialog, which is only
    // number 4.
    linha.IdLocalEstoque = 4;
    linha.ControlaEstoque = true;
    linha.Quantidade = TNumeroDecimal::DeInteiro(3);
    // The line starts without a difference between invoiced and received. The test types into the
    // quantity field and reads QuantidadeRecebida back.
    linha.QuantidadeRecebida = linha.Quantidade;
    linha.PrecoUnitario = TNumeroDecimal::DeInteiro(40);
    linha.CFOP = u"1102"_s;
    return linha;
}

// Opens the receipt line's dialog on an existing line. The remote access uses the signed-in
// session, so initTestCase must have run.
bool ExecutarLinhaEntrada(TCompraEntradaLinha &ALinha)
{
    // Lives on the stack and is handed over by address; it stays valid because Execute returns
    // only after the dialog is done.
    const TCompraEntradaAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado());
    const QList<TCompraEntradaOpcaoLocal> locais = {{4, u"DEP"_s, u"Depósito central"_s, true}};
    return TfrmCompraEntradaItem::Execute(nullptr, &api, locais, {}, ALinha, false);
}

// Same pattern as ExecutarLinhaEntrada, with the remote access of the purchase order. The record
// is passed by reference, and the caller reads the confirmed number from it.
bool ExecutarItemPedidoCompra(TCompraPedidoItem &AItem)
{
    const TCompraPedidoAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado());
    return TCompraPedidoItemForm::Execute(nullptr, &api, AItem, false);
}

// The opening stock and the adjustment below share the record type but have their own remote
// access and form, hence two functions that look alike.
bool ExecutarItemEstoqueInicial(TDocumentoEstoqueItem &AItem)
{
    const TEstoqueInicialAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado());
    return TEstoqueInicialItemForm::Execute(nullptr, &api, AItem, false);
}

// The adjustment's quantity may be negative, unlike the opening stock's; the limits in Campos()
// differ accordingly.
bool ExecutarItemAjuste(TDocumentoEstoqueItem &AItem)
{
    const TAjusteEstoqueAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(), SessaoContextoAutenticado());
    return TfrmAjusteEstoqueItem::Execute(nullptr, &api, AItem, false);
}

// Keeps a cost that was left out apart from a cost of zero: the first reads as CVazio, the second
// as a number.
QString CustoLido(const TDocumentoEstoqueItem &AItem)
{
    return AItem.CustoApresentacao.TemValor() ? Texto(AItem.CustoApresentacao.Valor()) : CVazio;
}

// A plain stored stock line: 3 kg at a cost of 12.
TDocumentoEstoqueItem ItemEstoque()
{
    auto item = ParafusoEmQuilos<TDocumentoEstoqueItem>();
    item.Sequencia = 1;
    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
    // Starts with a cost present, so a blank result can only come from the blank that was typed.
    item.CustoApresentacao = TNumeroDecimalOpcional::DeValor(TNumeroDecimal::DeInteiro(12));
    return item;
}

// A shortage of entry 17 with 10 kg and 50,00 open.
TCompraDivergencia Divergencia()
{
    TCompraDivergencia divergencia;
    divergencia.Id = 3000000011;
    divergencia.NumeroEntrada = 17;
    divergencia.TipoDivergencia = u"F"_s;
    divergencia.DescricaoProduto = u"Açúcar cristal"_s;
    divergencia.SiglaUnidadeMedida = u"KG"_s;
    // Agrees with the three decimals that Campos() states for the settlement's quantity.
    divergencia.CasasDecimaisQuantidade = 3;
    // The open quantity and the open amount below are the maximums in Campos(): 10 for the
    // quantity field and 50 for the amount. Change them together.
    divergencia.QuantidadeBase = TNumeroDecimal::DeInteiro(10);
    divergencia.ValorDivergente = TNumeroDecimal::DeInteiro(50);
    return divergencia;
}

// The settlement dialog with a reason chosen that asks for nothing more.
std::function<QString(const QString &)>
CampoAcerto(const char *ACampo, std::function<QString(const TCompraDivergenciaGravacaoAcerto &)> ALido)
{
    return [=](const QString &ATexto) {
        // Starts empty and is filled by the dialog; it is read only when the dialog was accepted.
        TCompraDivergenciaGravacaoAcerto acerto;
        const auto executar = [&] {
            return TfrmCompraDivergenciaResolucao::Execute(nullptr, Divergencia(), {}, acerto);
        };
        const auto antes = [](QDialog *ADialogo) {
            auto *dialogo = static_cast<TfrmCompraDivergenciaResolucao *>(ADialogo);
            // Takes the last entry of the list, so the choice depends on the order in which the
            // dialog fills it.
            dialogo->cmbMotivo->setCurrentIndex(dialogo->cmbMotivo->count() - 1);
            // Reason and note are filled before the typing starts, which leaves the number as the
            // only thing that varies between two texts.
            dialogo->memObservacao->DefinirTexto(u"Acertado por telefone"_s);
        };
        if (!ConfirmarCom(executar, ACampo, ATexto, antes))
            return CRecusado;
        return ALido(acerto);
    };
}

// The counting dialog over one plain line of 1000 UN expected: the count typed in its cell.
QString Contar(const QString &ATexto)
{
    // The count sits in a grid cell and not in a control with a name, so ConfirmarCom cannot be
    // used and this function scripts the dialog itself.
    TCompraEntradaItem item;
    item.Sequencia = 1;
    item.IdLocalEstoque = 3;
    item.DescricaoLocalEstoque = u"Depósito central"_s;
    item.CodigoInterno = u"SKU-101"_s;
    item.DescricaoProduto = u"Arruela"_s;
    item.DescricaoApresentacao = u"Unidade"_s;
    item.SiglaUnidadeMedida = u"UN"_s;
    item.ControlaEstoque = true;
    item.FatorConversao = TNumeroDecimal::DeInteiro(1);
    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(1000);
    QList<TCompraEntradaItemConferencia> contagem;
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        auto *dialogo = qobject_cast<TfrmCompraConferencia *>(ADialogo);
        if (!dialogo || !AtivarDialogo(dialogo))
            return int(QDialog::Rejected);
        // The keys go to the grid, so it needs the focus, and the current cell decides which line
        // and column receive the text.
        dialogo->grdItens->setFocus(Qt::TabFocusReason);
        dialogo->grdItens->setCurrentCell(0, TfrmCompraConferencia::ccContado);
        DigitarNoFocoQualquer(ATexto);
        // An empty text sends no key at all, so the cell would not even enter editing. F2 opens
        // the editor, and its content is then selected and deleted.
        if (ATexto.isEmpty()) {
            // A blank count is typed over what the cell held.
            TeclaNoFoco(Qt::Key_F2);
            TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
            TeclaNoFoco(Qt::Key_Delete);
        }
        // Leaves the cell, so that the editor hands its text over before Confirmar is clicked.
        TeclaNoFoco(Qt::Key_Tab);
        QTest::mouseClick(dialogo->btnConfirmar(), Qt::LeftButton);
        const int resultado = dialogo->isVisible() ? int(QDialog::Rejected) : dialogo->result();
        dialogo->hide();
        return resultado;
    });
    // A refused count and a list without exactly one line are both reported as refused, which also
    // keeps constFirst from being called on an empty list.
    if (!TfrmCompraConferencia::Execute(nullptr, 17, {item}, false, contagem) || contagem.size() != 1)
        return CRecusado;
    return Texto(contagem.constFirst().QuantidadeApresentacao);
}

// A header editor: the page's checks over its text alone, and the number the total takes from it.
QString CabecalhoPedido(TCampoPedido ACampo, const QString &ATexto)
{
    // No page is opened here: the text is put straight into the data that VerificarPedido checks,
    // and the number comes from ValorEditorPedido.
    TDadosVerificacaoPedido dados;
    // The other editors hold a readable zero, so a failure can be traced to the one field that
    // changes.
    dados.Encargos = {u"0"_s, u"0"_s, u"0"_s, u"0"_s};
    dados.PercentualDesconto = u"0"_s;
    // Products enough for any discount typed here.
    TCompraPedidoItem item = ItemPedidoCompra();
    item.ValorTotal = TNumeroDecimal::DeInteiro(10000);
    dados.Itens = {item};
    // Indexed by the value of TCampoPedido, so the order must follow that enumeration. The first
    // two entries have no text here; passing one of them would write through a null pointer.
    QString *campos[] = {nullptr,
                         nullptr,
                         &dados.PercentualDesconto,
                         &dados.Encargos.ValorDesconto,
                         &dados.Encargos.Frete,
                         &dados.Encargos.Seguro,
                         &dados.Encargos.OutrasDespesas};
    *campos[ACampo] = ATexto;
    // Failures on other fields are ignored. The order is deliberately incomplete, and only the
    // verdict on ACampo matters.
    for (const TFalhaPedido &falha : VerificarPedido(dados, FormatSettings()))
        if (falha.Campo == ACampo)
            return CRecusado;
    return Texto(ValorEditorPedido(ATexto, FormatSettings()));
}

QString CabecalhoEntrada(TCampoEntrada ACampo, const QString &ATexto)
{
    TDadosVerificacaoDocumentoEntrada dados;
    // Products enough for any discount typed here.
    TCompraEntradaLinha linha = LinhaEntrada();
    // 1000 at a price of 40 makes 40000 of products.
    linha.Quantidade = TNumeroDecimal::DeInteiro(1000);
    dados.Linhas = {linha};
    // Starts at ceFrete, hence the subtraction below. The order freight, insurance, discount,
    // other expenses must match the enumeration, or a text lands in the wrong field.
    QString *campos[] = {&dados.Encargos.Frete, &dados.Encargos.Seguro, &dados.Encargos.Desconto,
                         &dados.Encargos.OutrasDespesas};
    *campos[ACampo - ceFrete] = ATexto;
    for (const TFalhaEntrada &falha : VerificarDocumentoEntrada(dados, FormatSettings()))
        if (falha.Campo == ACampo)
            return CRecusado;
    // Blank charges are accepted and reported as absent, in line with nvAusente in Campos(). The
    // check comes after the verification, so a refusal of blank would still be seen.
    if (ATexto.trimmed().isEmpty())
        return CVazio;
    return Texto(ValorEncargoEntrada(ATexto, FormatSettings()));
}

// The sale's header discount as its save reads it: refused unreadable or negative; blank is no discount.
QString CabecalhoVenda(int ACasas, const QString &ATexto)
{
    TCampoTexto campo;
    campo.setText(ATexto);
    // Legibility is asked first, so that LerDecimal is only used on a text that can be read.
    if (!TCabecalhoVenda::Legivel(&campo))
        return CRecusado;
    const TNumeroDecimal valor = TCabecalhoVenda::LerDecimal(&campo, ACasas);
    // The sign is judged on the number read, not on the text: a readable negative value gets this
    // far and is refused here.
    return valor.EhNegativo() ? CRecusado : Texto(valor);
}

// One field under test. Digitar takes a text through the field and answers the number in invariant
// form, CRecusado or CVazio; Limites tells Esperado what this field should make of the same text.
struct TCampoNumerico
{
    const char *Nome;
    std::function<QString(const QString &)> Digitar;
    TLimites Limites;
};

// Neither negative nor zero is accepted, and blank is refused. AMaximo is left empty where the
// field has no upper limit of its own.
TLimites Positivo(int ACasas, std::optional<TNumeroDecimal> AMaximo = {})
{
    return {ACasas, false, false, AMaximo, nvRecusado};
}

// Zero is accepted but negative is not. AVazio says what blank means for the field: refused, read
// as zero or left absent.
TLimites NaoNegativo(int ACasas, TNumeroVazio AVazio = nvRecusado)
{
    return {ACasas, false, true, {}, AVazio};
}

// Built once, on the first call, and then shared. The position in the list is the number that the
// data rows carry, and the names label them, so a new field only needs an entry here.
const QList<TCampoNumerico> &Campos()
{
    using namespace std::placeholders;
    static const QList<TCampoNumerico> campos = {
        {"item da venda: quantidade",
         CampoLinhaVenda<TVendaItem>(
             "edtQuantidade", [](const TVendaItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         Positivo(0)},
        {"item da venda: preço praticado",
         CampoLinhaVenda<TVendaItem>("edtPrecoVendido",
                                     [](const TVendaItem &AItem) { return Texto(AItem.PrecoVendido); }),
         Positivo(CasasPrecoVenda)},
        {"item da venda: desconto %",
         CampoLinhaVenda<TVendaItem>(
             "edtDesconto",
             [](const TVendaItem &AItem) {
                 // The line hands back a price and not the percentage, so the discount is worked
                 // out again from the table price and the sold price.
                 return Texto(DescontoPeloPrecoVendido(AItem.PrecoTabela, AItem.PrecoVendido));
             },
             true),
         {CasasPercentualDesconto, false, true, TNumeroDecimal::DeInteiro(100), nvZero}},
        {"item do orçamento: quantidade",
         CampoLinhaVenda<TVendaOrcamentoItem>(
             "edtQuantidade",
             [](const TVendaOrcamentoItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         Positivo(0)},
        {"item do pedido de venda: quantidade",
         CampoLinhaVenda<TVendaPedidoItem>(
             "edtQuantidade",
             [](const TVendaPedidoItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         Positivo(0)},
        {"item do pedido de compra: quantidade",
         CampoDeDialogo<TCompraPedidoItem>(
             ItemPedidoCompra, ExecutarItemPedidoCompra, "edtQuantidade",
             [](const TCompraPedidoItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         Positivo(2)},
        {"item do pedido de compra: preço",
         CampoDeDialogo<TCompraPedidoItem>(
             ItemPedidoCompra, ExecutarItemPedidoCompra, "edtPrecoUnitario",
             [](const TCompraPedidoItem &AItem) { return Texto(AItem.PrecoUnitario); }),
         NaoNegativo(CasasPrecoCompra, nvZero)},
        {"linha da entrada: quantidade",
         CampoDeDialogo<TCompraEntradaLinha>(
             LinhaEntrada, ExecutarLinhaEntrada, "edtQuantidade",
             [](const TCompraEntradaLinha &ALinha) { return Texto(ALinha.QuantidadeRecebida); }),
         Positivo(2)},
        {"linha da entrada: preço",
         CampoDeDialogo<TCompraEntradaLinha>(
             LinhaEntrada, ExecutarLinhaEntrada, "edtPrecoUnitario",
             [](const TCompraEntradaLinha &ALinha) { return Texto(ALinha.PrecoUnitario); }),
         NaoNegativo(4)},
        {"linha da entrada: IPI",
         CampoDeDialogo<TCompraEntradaLinha>(
             LinhaEntrada, ExecutarLinhaEntrada, "edtIPI",
             [](const TCompraEntradaLinha &ALinha) { return Texto(ALinha.ValorIPI); }),
         NaoNegativo(2, nvZero)},
        {"linha da entrada: ICMS",
         CampoDeDialogo<TCompraEntradaLinha>(
             LinhaEntrada, ExecutarLinhaEntrada, "edtICMS",
             [](const TCompraEntradaLinha &ALinha) { return Texto(ALinha.ValorICMS); }),
         NaoNegativo(2, nvZero)},
        {"linha da entrada: ICMS-ST",
         CampoDeDialogo<TCompraEntradaLinha>(
             LinhaEntrada, ExecutarLinhaEntrada, "edtICMSST",
             [](const TCompraEntradaLinha &ALinha) { return Texto(ALinha.ValorICMSST); }),
         NaoNegativo(2, nvZero)},
        {"conferência da entrada: contado", Contar, NaoNegativo(-1)},
        {"item do estoque inicial: quantidade",
         CampoDeDialogo<TDocumentoEstoqueItem>(
             ItemEstoque, ExecutarItemEstoqueInicial, "edtQuantidade",
             [](const TDocumentoEstoqueItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         Positivo(2)},
        {"item do estoque inicial: custo",
         CampoDeDialogo<TDocumentoEstoqueItem>(ItemEstoque, ExecutarItemEstoqueInicial, "edtCusto",
                                               CustoLido),
         NaoNegativo(8)},
        {"item do ajuste de estoque: quantidade",
         CampoDeDialogo<TDocumentoEstoqueItem>(
             ItemEstoque, ExecutarItemAjuste, "edtQuantidade",
             [](const TDocumentoEstoqueItem &AItem) { return Texto(AItem.QuantidadeApresentacao); }),
         {2, true, false, {}, nvRecusado}},
        {"item do ajuste de estoque: custo",
         CampoDeDialogo<TDocumentoEstoqueItem>(ItemEstoque, ExecutarItemAjuste, "edtCusto", CustoLido),
         NaoNegativo(8, nvAusente)},
        {"parcela da venda: valor",
         CampoDeDialogo<TVendaParcela>(
             [] {
                 // The stored value has a fraction, 150.5, and is replaced as a whole by Redigitar
                 // before each text is typed.
                 TVendaParcela parcela;
                 parcela.Numero = 2;
                 parcela.Vencimento = QDate(2027, 3, 10);
                 parcela.Valor = D("150.5");
                 return parcela;
             },
             [](TVendaParcela &AParcela) { return TVendaParcelaForm::Executar(nullptr, AParcela, true); },
             "edtValor", [](const TVendaParcela &AParcela) { return Texto(AParcela.Valor); }),
         Positivo(2)},
        {"parcela prevista do pedido de compra: valor",
         CampoDeDialogo<TCompraPedidoParcela>(
             [] {
                 // Number, due date and planned value, in the order of the structure's members;
                 // only the value is typed over.
                 return TCompraPedidoParcela{2, QDate(2027, 3, 10), TNumeroDecimal::DeInteiro(150)};
             },
             [](TCompraPedidoParcela &AParcela) {
                 return TCompraPedidoParcelaForm::Execute(nullptr, AParcela, false);
             },
             "edtValor", [](const TCompraPedidoParcela &AParcela) { return Texto(AParcela.ValorPrevisto); }),
         Positivo(2)},
        {"parcela do documento da entrada: valor",
         CampoDeDialogo<TCompraDocumentoGravacaoParcela>(
             [] {
                 return TCompraDocumentoGravacaoParcela{u"1/2"_s, QDate(2027, 3, 10),
                                                        TNumeroDecimal::DeInteiro(150)};
             },
             [](TCompraDocumentoGravacaoParcela &AParcela) {
                 return TfrmCompraEntradaParcela::Execute(nullptr, AParcela, false);
             },
             "edtValor",
             [](const TCompraDocumentoGravacaoParcela &AParcela) { return Texto(AParcela.ValorParcela); }),
         Positivo(2)},
        {"acerto com o fornecedor: quantidade",
         CampoAcerto(
             "edtQuantidade",
             [](const TCompraDivergenciaGravacaoAcerto &AAcerto) { return Texto(AAcerto.QuantidadeBase); }),
         Positivo(3, TNumeroDecimal::DeInteiro(10))},
        {"acerto com o fornecedor: valor",
         CampoAcerto(
             "edtValor",
             [](const TCompraDivergenciaGravacaoAcerto &AAcerto) { return Texto(AAcerto.ValorResolvido); }),
         {2, false, true, TNumeroDecimal::DeInteiro(50), nvRecusado}},
        {"cabeçalho da venda: desconto R$", std::bind(CabecalhoVenda, CasasValorDocumento, _1),
         NaoNegativo(-1, nvZero)},
        {"cabeçalho da venda: desconto %", std::bind(CabecalhoVenda, CasasPercentualDesconto, _1),
         NaoNegativo(-1, nvZero)},
        {"cabeçalho do pedido de compra: desconto %",
         std::bind(CabecalhoPedido, cpPercentualDesconto, _1),
         {CasasPercentualDocumento, false, true, TNumeroDecimal::DeInteiro(100), nvRecusado}},
        {"cabeçalho do pedido de compra: desconto R$", std::bind(CabecalhoPedido, cpValorDesconto, _1),
         NaoNegativo(CasasValorDocumento)},
        {"cabeçalho do pedido de compra: frete", std::bind(CabecalhoPedido, cpFrete, _1),
         NaoNegativo(CasasValorDocumento)},
        {"cabeçalho do pedido de compra: seguro", std::bind(CabecalhoPedido, cpSeguro, _1),
         NaoNegativo(CasasValorDocumento)},
        {"cabeçalho do pedido de compra: outras despesas", std::bind(CabecalhoPedido, cpOutrasDespesas, _1),
         NaoNegativo(CasasValorDocumento)},
        {"cabeçalho da entrada: desconto", std::bind(CabecalhoEntrada, ceDesconto, _1),
         NaoNegativo(CasasValorDocumento, nvAusente)},
        {"cabeçalho da entrada: frete", std::bind(CabecalhoEntrada, ceFrete, _1),
         NaoNegativo(CasasValorDocumento, nvAusente)},
        {"cabeçalho da entrada: seguro", std::bind(CabecalhoEntrada, ceSeguro, _1),
         NaoNegativo(CasasValorDocumento, nvAusente)},
        {"cabeçalho da entrada: outras despesas", std::bind(CabecalhoEntrada, ceOutrasDespesas, _1),
         NaoNegativo(CasasValorDocumento, nvAusente)},
    };
    return campos;
}

} // namespace

class TTesteNumerosDigitados final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPastasProgramaTemporarias> FPastas;
    // Must outlive the session that talks to it; cleanupTestCase sets the order.
    std::unique_ptr<TSimuladorAPI> FSimulador;

private Q_SLOTS:
    // Runs once before the data rows: regional format, temporary folders, simulator and sign-in,
    // in that order. If a check fails here, QtTest skips the test functions.
    void initTestCase()
    {
        // The typed texts are written for a decimal comma. Checking it first gives one clear
        // failure instead of differences in every field.
        QCOMPARE(FormatSettings().DecimalSeparator, u',');
        // Each text opens and closes a dialog, often the only window; Qt would otherwise take the
        // closing of the last window as a request to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        FPastas = std::make_unique<TPastasProgramaTemporarias>();
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        // Signs in at the address the simulator has just opened, so it has to come after Iniciar.
        EntrarComoProgramaNoSimulador(FSimulador->Origem());
        // The coffee the sale's line dialogs sell is counted in whole units.
        QCOMPARE(TVendaSimulada(true).CafeApresentacao.CasasDecimaisQuantidade, 0);
    }

    // Undoes the setup in reverse: first the session that uses the simulator, then the simulator,
    // then the temporary folders.
    void cleanupTestCase()
    {
        LiberarSessaoGerenciador();
        FSimulador.reset();
        FPastas.reset();
    }

    void mesmaLeituraEmCadaCampo_data()
    {
        QTest::addColumn<int>("campo");
        // One data row per field, so a failure names the field and a single one can be run by its
        // name.
        for (int i = 0; i < Campos().size(); ++i)
            QTest::newRow(Campos().at(i).Nome) << i;
    }

    // Every text through the field; the differences from what its limits make of the common reading, one line
    // each.
    void mesmaLeituraEmCadaCampo()
    {
        QFETCH(int, campo);
        const TCampoNumerico &Campo = Campos().at(campo);
        // Differences are collected and reported together at the end, so one wrong text does not
        // hide the others.
        QStringList diferencas;
        for (const TDigitado &digitado : Digitados()) {
            // The expected result comes from the common reading of the text and this field's
            // limits. With a maximum of 10 and three decimals, for instance, 10 is within the
            // settlement's quantity and 11 is not.
            const QString esperado = Esperado(digitado, Campo.Limites);
            // Both lists are global and filled by ConfirmarCom. Clearing them for each text ties
            // every entry to the text that caused it.
            GCaixasAoDigitar.clear();
            GMarcasDeNumeroLongo.clear();
            const QString lido = Campo.Digitar(NoFormato(digitado.Texto));
            if (lido != esperado)
                diferencas.append(u"\""_s + digitado.Texto + u"\": "_s + lido + u", esperado "_s + esperado);
            // Counts as a difference even when the number was read correctly, because typing alone
            // must not raise a message box.
            if (!GCaixasAoDigitar.isEmpty())
                diferencas.append(u"\""_s + digitado.Texto + u"\": caixa ao digitar: "_s +
                                  GCaixasAoDigitar.join(u" / "_s));
            if (!GMarcasDeNumeroLongo.isEmpty())
                diferencas.append(u"\""_s + digitado.Texto + u"\": marca "_s +
                                  GMarcasDeNumeroLongo.join(u" / "_s));
        }
        QVERIFY2(diferencas.isEmpty(), qPrintable(diferencas.join(u"; "_s)));
    }
};

// The program's own application (a refusal raised from a click is shown as the program shows it), for the
// person these screens are written for: "," is the decimal separator.
QUELVORA_PRINCIPAL_DE_TESTE(tst_numeros_digitados)
{
    // Set before the application object exists, so that the regional format is taken from it from
    // the start; initTestCase confirms the result.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    TAplicacao aplicacao(argc, argv);
    TTesteNumerosDigitados testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_numeros_digitados

#include "tst_numeros_digitados.moc"
