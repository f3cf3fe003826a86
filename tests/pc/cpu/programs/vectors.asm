; Calls every interrupt vector that holds an address, through INT n, and
; writes the number of each before calling it; passes over the vectors that
; end the program (00h, 20h, 22h, 23h, 27h), the pointers to tables (1Dh-1Fh,
; 41h, 43h, 46h) and 06h, which the processor takes for an invalid opcode. Each is called with AH = FFh, a function no service has, and
; AL = '!', which fast console output (INT 29h) writes. Ends with "done".
        org 100h
        xor si, si              ; the vector's number
.next:  cmp si, 256
        je .end
        mov bx, si
        cmp byte [passOver + bx], 0
        jne .skip
        xor ax, ax
        mov es, ax
        shl bx, 2
        mov ax, [es:bx]
        or ax, [es:bx + 2]
        jz .skip
        mov ax, si
        call writeHex
        mov dx, blank
        mov cx, 1
        call write
        mov bx, si
        mov ax, bx              ; each stub is INT n, RET: 3 bytes
        shl bx, 1
        add bx, ax
        add bx, stubs
        push si
        mov ax, 0FF21h
        call bx
        pop si
.skip:  inc si
        jmp .next
.end:   mov dx, done
        mov cx, done.end - done
        call write
        mov ax, 4C00h
        int 21h

; Writes AL as two hexadecimal digits.
writeHex:
        mov bx, digits
        mov ah, al
        shr al, 4
        xlat
        mov [hex], al
        mov al, ah
        and al, 0Fh
        xlat
        mov [hex + 1], al
        mov dx, hex
        mov cx, 2
        ; falls through

; Writes CX bytes at DX to standard output.
write:  mov ah, 40h
        mov bx, 1
        int 21h
        ret

digits  db "0123456789ABCDEF"
hex     db "00"
blank   db " "
done    db 13, 10, "done", 13, 10
.end:

passOver:
%assign n 0
%rep 256
%if n == 00h || n == 06h || n == 20h || n == 22h || n == 23h || n == 27h || (n >= 1Dh && n <= 1Fh) || n == 41h || n == 43h || n == 46h
        db 1
%else
        db 0
%endif
%assign n n + 1
%endrep
stubs:
%assign n 0
%rep 256
        int n
        ret
%assign n n + 1
%endrep
